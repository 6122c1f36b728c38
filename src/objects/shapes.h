// The constructors. Each turns a new record into its shape, or ends the program when there is no such shape.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/csg_node.h"
#include "core/object.h"
#include "expr/node.h"
#include "objects/solvers.h"

namespace vistrel {

// A length or a radius below this makes a shape degenerate.
inline constexpr double MIN_SHAPE_SIZE = 1e-6;

void make_sphere(Object& object, const Vector& center, double radius);
void make_box(Object& object, const Vector& corner1, const Vector& corner2);
void make_torus(Object& object, double major_radius, double minor_radius, const Vector& center, const Vector& axis);

// Flat shapes. The inside of a polygon or a disc is all that lies behind its plane; a patch has none.
void make_polygon(Object& object, std::vector<Vector> vertices);
void make_disc(Object& object, const Vector& center, const Vector& normal, double inner_radius, double outer_radius);
void make_patch(Object& object, const std::array<Vector, 3>& vertices, const std::array<Vector, 3>& normals);

// These are open at the ends, though their insides stop there.
void make_cylinder(Object& object, const Vector& base, const Vector& cap, double radius);
void make_cone(Object& object, Vector base, double base_radius, Vector cap, double cap_radius);
void make_parabola(Object& object, const Vector& vertex, const Vector& open_end, double radius);

// A profile in x and y, pushed along a vector or turned about an axis. Type 1 is a polyline, type 2 a spline.
void make_sweep(Object& object, int type, const Vector& sweep_vector, std::vector<Vector> points);
void make_lathe(Object& object, int type, const Vector& axis, std::vector<Vector> points);

// Surfaces of triangles, without an inside.
struct HeightRange {
    double x0 = 0, x1 = 1, z0 = 0, z1 = 1;
};
void make_height_field(Object& object, const std::string& file_name);
void make_height_fn(Object& object, int x_size, int z_size, const HeightRange& range, const ExprNode& height);
void make_bezier(Object& object, int type, double flatness, int u_limit, int v_limit, std::span<const Vector> points);

// Implicit surfaces.
enum BlobComponentKind { BLOB_SPHERE, BLOB_CYLINDER };
struct BlobComponent {
    BlobComponentKind kind;
    Vector p1, p2;  // a sphere has only the first
    double strength;
    double radius;
};
// The components come in the order written.
void make_blob(Object& object, double threshold, std::span<const BlobComponent> components);
void make_polynomial(Object& object, const Expr& expression);
void make_function(Object& object, Expr expression);

// Each starts out with `SOLVER_VIETA`.
void set_torus_solver(Object& object, RootSolver solver);
void set_blob_solver(Object& object, RootSolver solver);
void set_polynomial_solver(Object& object, RootSolver solver);

CsgTree make_csg_leaf(ObjectPtr object);
CsgTree make_csg_node(CsgNodeType type, CsgTree left, CsgTree right = nullptr);
void make_csg(Object& object, CsgTree root);

}  // namespace vistrel
