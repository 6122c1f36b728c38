// The scene language. The scene is built while it is read: each rule's action is one step of that.

%require "3.6"
%language "c++"
%expect 0
%define api.namespace {vistrel}
%define api.parser.class {Parser}
%define api.token.prefix {TOK_}
%define api.token.constructor
%define api.value.type variant
%define api.value.automove
%parse-param {Construction& making}

%code requires {
#include "scene/construction.h"
}

%code {
#include "expr/builtins.h"
#include "scene/branches.h"
#include "scene/input.h"
#include "scene/lexer.h"
#include "scene/modifiers.h"
#include "scene/statements.h"
#include "scene/symbols.h"
#include "trace/lights.h"
#include "trace/textures.h"

// Within a branch that is not taken nothing is built, and every value stays empty.
#define ACT if (is_branch_active())

namespace {

vistrel::Parser::symbol_type next_token(std::ptrdiff_t stack_size) {
    constexpr std::ptrdiff_t MAX_PARSE_STACK = 150;
    if (stack_size > MAX_PARSE_STACK) vistrel::report_parse_error("Parser stack overflow");
    return vistrel::scan_token();
}

}  // namespace

#define yylex() next_token(yystack_.size())

void vistrel::Parser::error(const std::string& /*message*/) { report_parse_error("Syntax error"); }
}

%token
    BLINN 268  COOK 282  FERRARI 306  GAUSSIAN 314  PHONG 351  REITZ 363  STURM 383  VIETA 406  AMBIENT 258
    ANGLE 260  ASPECT 263  AT 264  BACKGROUND 266  BEZIER 267  BLOB 269  BOUNDING_SLAB 271  BOUNDS 270  BOX 272
    BUMP_SCALE 273  CHECKER 275  CLIPS 276  COLOR 277  COLOR_MAP 278  CONE 281  CYLINDER 286  DEFINE 288  DIFFUSE 290
    DISC 291  DISTANCE 292  DITHER 293  DITHER_OBJECTS 295  DITHER_RAYS 294  ELSE 299  END_FRAME 300  FILE_FLUSH 307
    FREQUENCY 311  FROM 312  FUNCTION 313  HEIGHT_FIELD 317  HEIGHT_FN 318  HEMISPHERE 319  HEXAGON 320  HITHER 321
    IF 323  IMAGE 324  INCLUDE 325  LATHE 327  LIGHT 329  LOOKUP_FN 332  MAX_TRACE_DEPTH 334  MICROFACET 335
    NOISE 338  NORMAL 339  OBJECT 342  OCTAVES 344  OUTFILE 346  PARABOLA 348  PATCH 349  PHASE 350  POLYGON 354
    POLYNOMIAL 355  POSITION_FN 356  POSITION_SCALE 357  RADIAL 360  REFLECTION 362  RESOLUTION 365  ROOT_SOLVER 366
    ROTATE 367  SCALE 369  SHADING_FLAGS 370  SHEAR 371  SPECIAL 374  SPECULAR 379  SPHERE 380  SPOT_LIGHT 377
    START_FRAME 381  SURFACE 385  SWEEP 387  TEXTURE 391  TORUS 395  TOTAL_FRAMES 396  TRANSFORM 397  TRANSLATE 399
    TRANSMISSION 400  TURBULENCE 401  U_STEPS 405  UP 404  V_STEPS 410  VIEWPOINT 407  YON 416
%token AND_OP 418  OR_OP 419  LE_OP 420  GE_OP 421  EQ_OP 422  NE_OP 423
%token <double> NUMBER 341
%token <StringToken> STRING 382
%token <std::string> IDENT 394  EXPR_SYM 303  OBJECT_SYM 343  SURFACE_SYM 386  TEXTURE_SYM 392  TRANSFORM_SYM 398

%type <std::string> define_name
%type <ObjectPtr> object
%type <CsgTree> csg_expr
%type <std::vector<Vector>> bezier_points
%type <BlobComponent> blob_component
%type <std::vector<BlobComponent>> blob_components
%type <RootSolver> root_solver
%type <TexturePtr> texture
%type <Texture> texture_kind
%type <SurfaceSpec> surface
%type <SurfaceSpec::Component> component
%type <const Microfacet*> distribution
%type <ColorMapEntry> color_map_entry
%type <ColorMap> color_map_entries
%type <Transform> transform transform_items transform_item movement
%type <Expr> expr condition
%type <ExprList> arguments
%type <Vector> point_expr
%type <double> fexper
%type <int> whole

%precedence WITHOUT_ELSE
%precedence ELSE
%left AND_OP OR_OP
%precedence '!'
%left '+' '-'
%left '*' '/' '%' '.'
%left '^'
%precedence '~' UNARY_MINUS
%precedence '['

%%

/* Statements */

scene
    : statements                                    { normalize_light_intensity(); }
    ;

statements
    : statement
    | statements statement
    ;

statement
    : object                                        { ACT add_object($1); }
    | definition
    | light
    | conditional
    | VIEWPOINT '{' viewpoint_items '}'
    | BACKGROUND expr                               { ACT set_background($2); }
    | BOUNDING_SLAB point_expr                      { ACT add_bounding_slab($2); }
    | INCLUDE STRING                                { ACT open_include_file($2.text); }
    | OUTFILE STRING                                { ACT set_outfile($2.text); }
    | OUTFILE IDENT                                 { ACT set_outfile($2); }
    | FILE_FLUSH whole                              { ACT set_file_flush($2); }
    | TOTAL_FRAMES whole                            { ACT animation.total_frames = $2; }
    | START_FRAME whole                             { ACT set_start_frame($2); }
    | END_FRAME whole                               { ACT animation.end_frame = $2; }
    ;

definition
    : DEFINE define_name expr                       { ACT add_symbol($2, $3); }
    | DEFINE define_name transform                  { ACT add_symbol($2, $3); }
    | DEFINE define_name object                     { ACT add_symbol($2, $3); }
    | DEFINE define_name texture                    { ACT add_symbol($2, $3); }
    | DEFINE define_name surface                    { ACT add_symbol($2, $3); }
    | DEFINE define_name STRING                     { ACT add_symbol($2, $3.text); }
    ;

define_name
    : IDENT | EXPR_SYM | OBJECT_SYM | SURFACE_SYM | TEXTURE_SYM | TRANSFORM_SYM
    | STRING                                        { $$ = $1.name; }
    ;

light
    : LIGHT point_expr                              { ACT add_white_light($2); }
    | LIGHT point_expr ',' point_expr               { ACT add_light($2, $4); }
    | SPOT_LIGHT point_expr ',' point_expr          { ACT add_spot_light(splat(1), $2, $4, 10, 0.35, 0.35); }
    | SPOT_LIGHT point_expr ',' point_expr ',' point_expr ',' fexper ',' fexper ',' fexper
                                                    { ACT add_spot_light($2, $4, $6, $8, $10, $12); }
    ;

conditional
    : if_head if_body %prec WITHOUT_ELSE            { end_if(); }
    | if_head if_body ELSE { begin_else(); } if_body
                                                    { end_if(); }
    ;

if_head
    : IF '(' condition ')'                          { begin_if($3); }
    ;

if_body
    : statement
    | '{' statements '}'
    ;

viewpoint_items
    : viewpoint_item
    | viewpoint_items viewpoint_item
    ;

viewpoint_item
    : FROM point_expr                               { ACT viewpoint.from = $2; }
    | AT point_expr                                 { ACT viewpoint.at = $2; }
    | UP point_expr                                 { ACT viewpoint.up = $2; }
    | ANGLE fexper                                  { ACT viewpoint.angle = $2 / 2 * PI / 180; }
    | HITHER fexper                                 { ACT viewpoint.hither = $2; }
    | YON fexper                                    { ACT viewpoint.yon = $2; }
    | ASPECT fexper                                 { ACT viewpoint.aspect = $2; }
    | RESOLUTION whole ',' whole                    { ACT set_resolution($2, $4); }
    | DITHER_RAYS fexper                            { ACT set_dither_rays($2); }
    | DITHER_OBJECTS fexper                         { ACT set_dither_objects($2); }
    | MAX_TRACE_DEPTH fexper                        { ACT set_max_trace_depth($2); }
    ;

/* Objects */

object
    : OBJECT_SYM                                    { ACT $$ = copy_named_object($1); }
    | object_copy modifiers '}'                     { ACT $$ = making.pop_object(); }
    | OBJECT '{' { ACT making.push_object(new_object()); } shape optional_modifiers '}'
                                                    { ACT $$ = making.pop_object(); }
    ;

object_copy
    : OBJECT_SYM '{'                                { ACT making.push_object(copy_named_object($1)); }
    ;

shape
    : SPHERE point_expr ',' fexper                  { ACT make_sphere(making.object(), $2, $4); }
    | BOX point_expr ',' point_expr                 { ACT make_box(making.object(), $2, $4); }
    | CYLINDER point_expr ',' point_expr ',' fexper { ACT make_cylinder(making.object(), $2, $4, $6); }
    | PARABOLA point_expr ',' point_expr ',' fexper { ACT make_parabola(making.object(), $2, $4, $6); }
    | CONE point_expr ',' fexper ',' point_expr ',' fexper
                                                    { ACT make_cone(making.object(), $2, $4, $6, $8); }
    | DISC point_expr ',' point_expr ',' fexper     { ACT make_disc(making.object(), $2, $4, 0, $6); }
    | DISC point_expr ',' point_expr ',' fexper ',' fexper
                                                    { ACT make_disc(making.object(), $2, $4, $6, $8); }
    | TORUS fexper ',' fexper ',' point_expr ',' point_expr
                                                    { ACT make_torus(making.object(), $2, $4, $6, $8); }
    | PATCH point_expr ',' point_expr ',' point_expr ',' point_expr ',' point_expr ',' point_expr
                                                    { ACT make_patch(making.object(), {$2, $6, $10}, {$4, $8, $12}); }
    | POLYGON whole ',' { ACT making.points.begin_polygon($2); } point_list
                                                    { ACT make_polygon(making.object(), making.points.finish()); }
    | SWEEP whole ',' point_expr ',' whole ',' { ACT making.points.begin_sweep($6); } point_list
                                                    { ACT make_sweep(making.object(), $2, $4, making.points.finish()); }
    | LATHE whole ',' point_expr ',' whole ',' { ACT making.points.begin_lathe($6); } point_list
                                                    { ACT make_lathe(making.object(), $2, $4, making.points.finish()); }
    | BEZIER whole ',' fexper ',' whole ',' whole ',' bezier_points
                                                    { ACT make_bezier(making.object(), $2, $4, $6, $8, $10); }
    | HEIGHT_FIELD STRING                           { ACT make_height_field(making.object(), $2.text); }
    | HEIGHT_FN whole ',' whole ',' expr            { ACT make_height_fn(making.object(), $2, $4, {}, *$6); }
    | HEIGHT_FN whole ',' whole ',' fexper ',' fexper ',' fexper ',' fexper ',' expr
        { ACT make_height_fn(making.object(), $2, $4, {$6, $8, $10, $12}, *$14); }
    | BLOB fexper ':' blob_components               { ACT make_blob(making.object(), $2, $4); }
    | POLYNOMIAL expr                               { ACT make_polynomial(making.object(), $2); }
    | FUNCTION expr                                 { ACT make_function(making.object(), $2); }
    | csg_expr                                      { ACT make_csg(making.object(), $1); }
    ;

point_list
    : point_expr                                    { ACT making.points.add($1); }
    | point_list ',' point_expr                     { ACT making.points.add($3); }
    ;

bezier_points
    : point_expr                                    { ACT $$ = add_bezier_point({}, $1); }
    | bezier_points ',' point_expr                  { ACT $$ = add_bezier_point($1, $3); }
    ;

blob_components
    : blob_component                                { ACT $$ = add_blob_component({}, $1); }
    | blob_components ',' blob_component            { ACT $$ = add_blob_component($1, $3); }
    ;

blob_component
    : SPHERE point_expr ',' fexper ',' fexper       { $$ = {BLOB_SPHERE, $2, {}, $4, $6}; }
    | fexper ',' fexper ',' point_expr              { $$ = {BLOB_SPHERE, $5, {}, $1, $3}; }
    | CYLINDER point_expr ',' point_expr ',' fexper ',' fexper
                                                    { $$ = {BLOB_CYLINDER, $2, $4, $6, $8}; }
    ;

csg_expr
    : object                                        { ACT $$ = make_csg_leaf($1); }
    | csg_expr '+' csg_expr                         { ACT $$ = make_csg_node(CSG_UNION, $1, $3); }
    | csg_expr '*' csg_expr                         { ACT $$ = make_csg_node(CSG_INTERSECTION, $1, $3); }
    | csg_expr '-' csg_expr
        { ACT $$ = make_csg_node(CSG_INTERSECTION, $1, make_csg_node(CSG_INVERSE, $3)); }
    | '~' csg_expr                                  { ACT $$ = make_csg_node(CSG_INVERSE, $2); }
    | '(' csg_expr ')'                              { $$ = $2; }
    ;

// This list, like the others that recurse to the right, is as long as the parser's stack allows.
modifiers
    : modifier
    | modifier modifiers
    ;

optional_modifiers
    : %empty
    | modifiers
    ;

modifier
    : movement                                      { ACT transform_object(making.object(), $1); }
    | texture                                       { ACT making.object().texture = $1; }
    | BOUNDS object                                 { ACT set_object_bounds(making.object(), $2); }
    | CLIPS object                                  { ACT set_object_clips(making.object(), $2); }
    | U_STEPS whole                                 { ACT making.object().u_steps = $2; }
    | V_STEPS whole                                 { ACT making.object().v_steps = $2; }
    | SHADING_FLAGS whole                           { ACT making.object().shading_flags = $2; }
    | DITHER fexper                                 { ACT making.object().dither = $2; }
    | ROOT_SOLVER root_solver                       { ACT set_root_solver(making.object(), $2); }
    ;

root_solver
    : FERRARI                                       { $$ = SOLVER_FERRARI; }
    | VIETA                                         { $$ = SOLVER_VIETA; }
    | STURM                                         { $$ = SOLVER_STURM; }
    ;

/* Transforms */

// What both objects and textures can be moved by.
movement
    : transform_item
    | transform
    | SHEAR fexper ',' fexper ',' fexper ',' fexper ',' fexper ',' fexper
                                                    { ACT $$ = shear({$2, $4, $6, $8, $10, $12}); }
    ;

transform
    : TRANSFORM_SYM                                 { ACT $$ = copy_named_transform($1); }
    | TRANSFORM_SYM '{' transform_items '}'         { ACT $$ = compose_transform(copy_named_transform($1), $3); }
    | TRANSFORM '{' transform_items '}'             { $$ = $3; }
    ;

transform_items
    : transform_item
    | transform_items transform_item                { ACT $$ = compose_transform($1, $2); }
    ;

transform_item
    : TRANSLATE point_expr                          { ACT $$ = make_translate_transform($2); }
    | SCALE point_expr                              { ACT $$ = make_scale_transform($2); }
    | ROTATE point_expr                             { ACT $$ = make_rotate_transform($2 * RADIANS_PER_DEGREE); }
    ;

/* Textures and surfaces */

texture
    : TEXTURE_SYM                                   { ACT $$ = share_named_texture($1); }
    | texture_copy texture_modifiers '}'            { ACT $$ = making.finish_texture(); }
    | new_texture '}'                               { ACT $$ = making.finish_texture(); }
    | new_texture texture_modifiers '}'             { ACT $$ = making.finish_texture(); }
    ;

texture_copy
    : TEXTURE_SYM '{'                               { ACT making.texture = *share_named_texture($1); }
    ;

new_texture
    : TEXTURE '{' texture_kind                      { ACT making.texture = $3; }
    ;

texture_kind
    : surface                                       { ACT $$ = make_plain_texture($1); }
    | SPECIAL surface                               { ACT $$ = make_special_texture($2); }
    | NOISE surface                                 { ACT $$ = make_noise_texture($2); }
    | CHECKER texture ',' texture                   { ACT $$ = make_checker_texture($2, $4); }
    | HEXAGON texture ',' texture ',' texture       { ACT $$ = make_hexagon_texture($2, $4, $6); }
    | RADIAL whole ',' fexper ',' fexper ',' fexper ',' texture ',' texture
                                                    { ACT $$ = make_radial_texture({$2, $4, $6, $8}, $10, $12); }
    ;

texture_modifiers
    : texture_modifier
    | texture_modifier texture_modifiers
    ;

texture_modifier
    : movement                                      { ACT transform_texture(making.texture, $1); }
    ;

surface
    : SURFACE_SYM                                   { ACT $$ = copy_named_surface($1); }
    | surface_head surface_items '}'                { $$ = std::exchange(making.surface, {}); }
    ;

surface_head
    : SURFACE '{'
    | SURFACE_SYM '{'                               { ACT making.surface = copy_named_surface($1); }
    ;

surface_items
    : %empty
    | surface_item surface_items
    ;

surface_item
    : COLOR expr                                    { making.surface.color = $2; }
    | NORMAL expr                                   { making.surface.normal = $2; }
    | AMBIENT component                             { making.surface.ambient = $2; }
    | DIFFUSE component                             { making.surface.diffuse = $2; }
    | SPECULAR component                            { making.surface.specular = $2; }
    | REFLECTION component                          { making.surface.reflection = $2; }
    | TRANSMISSION expr ',' expr                    { set_spec_transmission(making.surface, {nullptr, $2}, $4); }
    | TRANSMISSION expr ',' expr ',' expr           { set_spec_transmission(making.surface, {$2, $4}, $6); }
    | MICROFACET distribution expr                  { set_spec_microfacet(making.surface, *$2, $3); }
    | POSITION_FN expr                              { making.surface.position_fn = $2; }
    | POSITION_SCALE expr                           { making.surface.position_scale = $2; }
    | LOOKUP_FN expr                                { making.surface.lookup_fn = $2; }
    | TURBULENCE expr                               { making.surface.turbulence = $2; }
    | OCTAVES expr                                  { making.surface.octaves = $2; }
    | FREQUENCY expr                                { making.surface.frequency = $2; }
    | PHASE expr                                    { making.surface.phase = $2; }
    | BUMP_SCALE expr                               { making.surface.bump_scale = $2; }
    | COLOR_MAP '(' color_map_entries ')'           { set_spec_color_map(making.surface, $3, nullptr); }
    | COLOR_MAP '(' color_map_entries ',' expr ')'  { set_spec_color_map(making.surface, $3, $5); }
    ;

component
    : expr                                          { $$ = {nullptr, $1}; }
    | expr ',' expr                                 { $$ = {$1, $3}; }
    ;

distribution
    : %empty                                        { $$ = &PHONG_MICROFACET; }
    | PHONG                                         { $$ = &PHONG_MICROFACET; }
    | BLINN                                         { $$ = &BLINN_MICROFACET; }
    | GAUSSIAN                                      { $$ = &GAUSSIAN_MICROFACET; }
    | REITZ                                         { $$ = &REITZ_MICROFACET; }
    | COOK                                          { $$ = &COOK_MICROFACET; }
    ;

color_map_entries
    : color_map_entry                               { $$ = link_color_map_entry($1, {}); }
    | color_map_entry color_map_entries             { $$ = link_color_map_entry($1, $2); }
    ;

color_map_entry
    : '[' fexper ',' fexper ',' point_expr ',' point_expr ']'
                                                    { $$ = {$2, $4, $6, $8, 0, 0}; }
    | '[' fexper ',' fexper ',' point_expr ',' fexper ',' point_expr ',' fexper ']'
                                                    { $$ = {$2, $4, $6, $10, $8, $12}; }
    ;

/* Expressions */

// These three are evaluated as soon as they are read.
point_expr : expr                                   { ACT $$ = evaluate_point(*$1); } ;
fexper     : expr                                   { ACT $$ = evaluate_number(*$1); } ;
whole      : fexper                                 { ACT $$ = truncate_number($1); } ;

expr
    : NUMBER                                        { ACT $$ = make_value_node($1); }
    | EXPR_SYM                                      { ACT $$ = copy_named_expression($1); }
    | IDENT                                         { ACT $$ = make_call($1, {}); }
    | IDENT '(' arguments ')'                       { ACT $$ = make_call($1, $3); }
    | TOTAL_FRAMES                                  { ACT $$ = make_value_node(animation.total_frames); }
    | START_FRAME                                   { ACT $$ = make_value_node(animation.start_frame); }
    | END_FRAME                                     { ACT $$ = make_value_node(animation.end_frame); }
    | expr '+' expr                                 { ACT $$ = make_node(TOK_PLUS, $1, $3); }
    | expr '-' expr                                 { ACT $$ = make_node(TOK_MINUS, $1, $3); }
    | expr '*' expr                                 { ACT $$ = make_node(TOK_TIMES, $1, $3); }
    | expr '/' expr                                 { ACT $$ = make_node(TOK_DIVIDE, $1, $3); }
    | expr '%' expr                                 { ACT $$ = make_node(TOK_FMOD, $1, $3); }
    | expr '.' expr                                 { ACT $$ = make_node(TOK_DOT, $1, $3); }
    | expr '^' expr                                 { ACT $$ = make_node(TOK_POWER, $1, $3); }
    | '-' expr %prec UNARY_MINUS                    { ACT $$ = make_node(TOK_TIMES, make_value_node(-1), $2); }
    | expr '[' expr ']'                             { ACT $$ = make_node(TOK_SUBSCRIPT, $1, $3); }
    | '|' expr '|'                                  { ACT $$ = make_function1_node(TOK_FABS, $2); }
    | '<' expr ',' expr '>'                         { ACT $$ = make_vector_node($2, $4, make_value_node(0)); }
    | '<' expr ',' expr ',' expr '>'                { ACT $$ = make_vector_node($2, $4, $6); }
    | '(' expr ')'                                  { $$ = $2; }
    | '(' condition '?' expr ':' expr ')'           { ACT $$ = make_conditional_node($2, $4, $6); }
    | ROTATE '(' expr ',' expr ')'                  { ACT $$ = make_node(TOK_ROTATE, $3, $5); }
    | NOISE '(' expr ')'                            { ACT $$ = make_node(TOK_NOISE, $3); }
    | NOISE '(' expr ',' expr ')'                   { ACT $$ = make_node(TOK_NOISE, $3, $5); }
    | IMAGE '(' STRING ')'                          { ACT $$ = make_image_node($3.text); }
    | COLOR_MAP '(' color_map_entries ')'           { ACT $$ = make_color_map_node($3, nullptr); }
    | COLOR_MAP '(' color_map_entries ',' expr ')'  { ACT $$ = make_color_map_node($3, $5); }
    ;

arguments
    : expr                                          { $$ = link_argument($1, {}); }
    | expr ',' arguments                            { $$ = link_argument($1, $3); }
    ;

condition
    : expr '<' expr                                 { ACT $$ = make_node(TOK_LT, $1, $3); }
    | expr '>' expr                                 { ACT $$ = make_node(TOK_GT, $1, $3); }
    | expr LE_OP expr                               { ACT $$ = make_node(TOK_LE, $1, $3); }
    | expr GE_OP expr                               { ACT $$ = make_node(TOK_GE, $1, $3); }
    | expr EQ_OP expr                               { ACT $$ = make_node(TOK_EQ, $1, $3); }
    | '!' condition                                 { ACT $$ = make_node(TOK_NOT, $2); }
    | condition AND_OP condition                    { ACT $$ = make_node(TOK_AND, $1, $3); }
    | condition OR_OP condition                     { ACT $$ = make_node(TOK_OR, $1, $3); }
    | '(' condition ')'                             { $$ = $2; }
    ;
