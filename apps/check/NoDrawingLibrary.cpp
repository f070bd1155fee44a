// The checking game draws nothing, so it is linked without the drawing library. The art kit's
// drawing code still holds calls into it (the kit also measures pictures, which checks use);
// each stands here as a function that ends the program, since a check reaching one would be a
// fault of the checking game, not of the record. A new call into the library in the art kit
// shows as an undefined reference when nuxa-check is linked: add its name to the list.
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void NoDrawing(const char* call) {
    std::fprintf(stderr, "nuxa-star: the checking game cannot draw (%s)\n", call);
    std::abort();
}

}  // namespace

#define NUXA_NO_DRAWING_CALLS(X) \
    X(cairo_append_path) \
    X(cairo_arc) \
    X(cairo_arc_negative) \
    X(cairo_clip) \
    X(cairo_close_path) \
    X(cairo_copy_path) \
    X(cairo_create) \
    X(cairo_curve_to) \
    X(cairo_destroy) \
    X(cairo_fill) \
    X(cairo_fill_preserve) \
    X(cairo_identity_matrix) \
    X(cairo_image_surface_create) \
    X(cairo_image_surface_get_data) \
    X(cairo_image_surface_get_height) \
    X(cairo_image_surface_get_stride) \
    X(cairo_image_surface_get_width) \
    X(cairo_line_to) \
    X(cairo_mask) \
    X(cairo_move_to) \
    X(cairo_new_path) \
    X(cairo_new_sub_path) \
    X(cairo_paint) \
    X(cairo_path_destroy) \
    X(cairo_pattern_add_color_stop_rgba) \
    X(cairo_pattern_create_linear) \
    X(cairo_pattern_create_radial) \
    X(cairo_pattern_destroy) \
    X(cairo_pop_group) \
    X(cairo_pop_group_to_source) \
    X(cairo_push_group) \
    X(cairo_rectangle) \
    X(cairo_reset_clip) \
    X(cairo_restore) \
    X(cairo_rotate) \
    X(cairo_save) \
    X(cairo_scale) \
    X(cairo_set_antialias) \
    X(cairo_set_line_cap) \
    X(cairo_set_line_join) \
    X(cairo_set_line_width) \
    X(cairo_set_operator) \
    X(cairo_set_source) \
    X(cairo_set_source_rgb) \
    X(cairo_set_source_rgba) \
    X(cairo_set_tolerance) \
    X(cairo_stroke) \
    X(cairo_stroke_preserve) \
    X(cairo_surface_destroy) \
    X(cairo_surface_flush) \
    X(cairo_surface_mark_dirty) \
    X(cairo_translate)

#define X(name) \
    extern "C" [[noreturn]] void name() { NoDrawing(#name); }
NUXA_NO_DRAWING_CALLS(X)
#undef X
