/*
 * Draws the whole kit onto one PNG in two passes. The first draws each picture and assigns it a
 * cell, because the sheet's height is known only once the last row is placed. The second paints a
 * checker, the scaled picture and its name into each cell, then writes the file.
 */
#include "engine/render/art/ContactSheet.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/render/art/ArtKit.h"
#include "engine/render/art/Canvas.h"

namespace nuxa::art {

bool WriteContactSheet(const std::string& pngPath) {
    constexpr int kSheetWidth = 2000, kPad = 14, kLabel = 16, kMaxCell = 240;
    struct Cell {
        std::string name;
        ArtImage image;
        double scale;
        int x, y;
    };
    std::vector<Cell> cells;
    int x = kPad, y = kPad, rowHeight = 0;
    std::string lastGroup;
    for (const std::string& name : Names()) {
        ArtImage image = Draw(name);
        // The limit of 1 keeps small pictures at their own size. A 540 x 960 background gets 0.25
        // and becomes 135 x 240.
        const double scale = std::min(
            1.0, double(kMaxCell) / std::max(image.width, image.height) * (image.height > 400 ? 1.0 : 1.0));
        const int w = int(image.width * scale), h = int(image.height * scale);
        // Each group of pictures starts on a new row.
        const std::string group = name.substr(0, name.find('/'));
        // A name without a slash is a group of its own and so starts a row. The x > kPad test
        // avoids leaving an empty row before the first picture.
        if (x + w + kPad > kSheetWidth || (group != lastGroup && x > kPad)) {
            x = kPad;
            y += rowHeight + kLabel + kPad;
            rowHeight = 0;
        }
        lastGroup = group;
        // image is moved away here; the steps below use only w and h.
        cells.push_back({name, std::move(image), scale, x, y});
        x += w + kPad;
        rowHeight = std::max(rowHeight, h);
    }
    const int height = y + rowHeight + kLabel + kPad;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.22);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (const Cell& cell : cells) {
        // Must round just as the layout pass did, or the picture and its checker would not fill
        // the cell reserved for them.
        const int w = int(cell.image.width * cell.scale), h = int(cell.image.height * cell.scale);
        // A checker shows where a picture is transparent.
        for (int cy = 0; cy < h; cy += 8)
            for (int cx = 0; cx < w; cx += 8) {
                const bool dark = ((cx / 8) + (cy / 8)) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.1 : 0.13, dark ? 0.1 : 0.13, dark ? 0.14 : 0.18);
                // The last tiles are trimmed to the picture: a cell 135 wide ends in a tile of 7.
                cairo_rectangle(cr, cell.x + cx, cell.y + cy, std::min(8, w - cx), std::min(8, h - cy));
                cairo_fill(cr);
            }
        cairo_surface_t* picture = Canvas::ToSurface(cell.image);
        cairo_save(cr);
        // Translating before scaling keeps the cell position in sheet pixels; the restore below
        // lets the label be drawn unscaled.
        cairo_translate(cr, cell.x, cell.y);
        cairo_scale(cr, cell.scale, cell.scale);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(picture);
        cairo_set_source_rgb(cr, 0.85, 0.87, 0.95);
        // The text baseline sits 12 pixels below the picture, inside the 16 reserved by kLabel.
        cairo_move_to(cr, cell.x, cell.y + h + 12);
        cairo_show_text(cr, cell.name.c_str());
    }
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(sheet, pngPath.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) {
        Log::Error("ART: could not write the contact sheet " + pngPath + ": " +
                   cairo_status_to_string(status));
        return false;
    }
    return true;
}

}  // namespace nuxa::art
