// What the grammar's actions have under construction, and the small steps that they take with it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "objects/shapes.h"
#include "trace/surface.h"

namespace vistrel {

// A quoted string, or a name that is defined as one. `define` wants the name, everything else the text.
struct StringToken {
    std::string name;
    std::string text;
};

// The points of a polygon, a sweep or a lathe, which must be as many as the count before them says.
class PointList {
public:
    void begin_polygon(int count);
    void begin_sweep(int count);
    void begin_lathe(int count);
    void add(const Vector& point);
    std::vector<Vector> finish();

private:
    void begin(int count, const char* no_room);

    std::vector<Vector> points_;
    size_t count_ = 0;
};

// Only objects nest while they are open: a texture's parts are finished before it is begun.
struct Construction {
    std::vector<ObjectPtr> objects;
    Texture texture;
    SurfaceSpec surface;
    PointList points;

    Object& object() { return *objects.back(); }
    void push_object(ObjectPtr object);
    ObjectPtr pop_object();
    TexturePtr finish_texture();
};

// Each is a scene error for a value that does not fit.
Vector evaluate_point(const ExprNode& expression);
double evaluate_number(const ExprNode& expression);
int truncate_number(double number);
Transform shear(const std::array<double, 6>& factors);

void set_spec_transmission(SurfaceSpec& spec, SurfaceSpec::Component transmission, Expr ior);
void set_spec_microfacet(SurfaceSpec& spec, const Microfacet& distribution, Expr angle);
void set_spec_color_map(SurfaceSpec& spec, ColorMap entries, Expr default_color);

// Lists that are read from the left grow at the back; those that are read from the right, at the front.
std::vector<Vector> add_bezier_point(std::vector<Vector> points, const Vector& point);
std::vector<BlobComponent> add_blob_component(std::vector<BlobComponent> components, const BlobComponent& component);
ColorMap link_color_map_entry(const ColorMapEntry& entry, ColorMap rest);
ExprList link_argument(Expr argument, ExprList rest);

}  // namespace vistrel
