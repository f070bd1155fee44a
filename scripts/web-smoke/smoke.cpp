// Checks that each library of the browser prefix links and does its basic job in a real browser.
// Prints one line per library and a closing "N passed, N failed" line, to the console and into
// the page's element with id "result".
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <emscripten.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <png.h>
#include <sqlite3.h>
#include <utf8proc.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Check alone changes these counters and the text; main reads them once at the end for the closing
// line and the page.
int passed = 0;
int failed = 0;
std::string report;

// The detail is printed whenever it is not empty, on passing lines too, so callers hand over an
// empty one on success.
void Check(const char* name, bool ok, const std::string& detail = "") {
    std::string line = std::string(ok ? "ok " : "FAIL ") + name + (detail.empty() ? "" : ": " + detail);
    std::puts(line.c_str());
    report += line + "\n";
    ++(ok ? passed : failed);
}

bool SdlWindow() {
    SDL_Window* window = SDL_CreateWindow("smoke", 0, 0, 64, 64, 0);
    if (window == nullptr) return false;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    bool ok = false;
    if (renderer != nullptr) {
        SDL_SetRenderDrawColor(renderer, 200, 40, 10, 255);
        SDL_RenderClear(renderer);
        Uint32 pixel = 0;
        SDL_Rect one{10, 10, 1, 1};
        // The 4 is the row pitch in bytes. RGBA32 means R, G, B, A in memory order on either
        // endianness, so 200, 40, 10, 255 compares as c8 28 0a ff. The read comes before the
        // present, after which the back buffer's content is no longer defined.
        ok = SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4) == 0 &&
             std::memcmp(&pixel, "\xc8\x28\x0a\xff", 4) == 0;
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
    return ok;
}

bool CairoPng() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_arc(cr, 16, 16, 10, 0, 6.2832);
    // Asked before cairo_fill, which clears the path. The point (1,1) lies about 21 units from the
    // centre, outside the radius of 10.
    bool inside = cairo_in_fill(cr, 16, 16) && !cairo_in_fill(cr, 1, 1);
    cairo_fill(cr);
    // Curves, plain and dashed, go through cairo's spline callbacks.
    cairo_move_to(cr, 0, 31);
    cairo_curve_to(cr, 10, 20, 20, 40, 31, 31);
    // Preserving the path lets the dashed stroke below reuse the same curve.
    cairo_stroke_preserve(cr);
    double dash = 2;
    cairo_set_dash(cr, &dash, 1, 0);
    cairo_stroke(cr);
    // A cairo context keeps its first error, so this one test covers all the drawing calls above.
    inside = inside && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    bool written = cairo_surface_write_to_png(surface, "/tmp/cairo.png") == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // On failure cairo returns a surface in an error state, not null, so the status is what tells
    // and the destroy below is valid either way.
    cairo_surface_t* back = cairo_image_surface_create_from_png("/tmp/cairo.png");
    bool ok = inside && written && cairo_surface_status(back) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_surface_flush(back);
        // The stride is in bytes, so row 16 is reached before the cast; the final + 16 then steps
        // in whole pixels.
        auto* centre = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(back) +
                                                         16 * cairo_image_surface_get_stride(back)) + 16;
        auto* corner = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(back));
        // Pixels are premultiplied ARGB: opaque blue inside the circle, and fully transparent zero
        // at (0,0), which neither the circle nor the curve reaches.
        ok = *centre == 0xff0000ffu && *corner == 0;
    }
    cairo_surface_destroy(back);
    return ok;
}

bool CairoFreetypeText() {
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, "/font.ttf", 0, &face) != 0) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 64, 32);
    cairo_t* cr = cairo_create(surface);
    cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_set_font_face(cr, font);
    cairo_set_font_size(cr, 20);
    cairo_move_to(cr, 2, 24);
    cairo_show_text(cr, "Nuxa");
    cairo_surface_flush(surface);
    int inked = 0;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // A8 holds one coverage byte per pixel, so this counts the pixels more than half covered by
    // glyphs.
    for (int i = 0; i < cairo_image_surface_get_stride(surface) * 32; ++i) inked += data[i] > 128;
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS && inked > 40;
    cairo_destroy(cr);
    cairo_font_face_destroy(font);
    cairo_surface_destroy(surface);
    return ok;
}

bool TtfAndImage(std::string& detail) {
    // The comma expression stores the message and then yields false; the other functions with a
    // detail parameter use the same form.
    if (TTF_Init() != 0) return detail = TTF_GetError(), false;
    TTF_Font* font = TTF_OpenFont("/font.ttf", 24);
    if (font == nullptr) return detail = TTF_GetError(), false;
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Nuxa Star", SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (text == nullptr || text->w < 40) return detail = "no text drawn", false;
    bool saved = IMG_SavePNG(text, "/tmp/text.png") == 0;
    // A failed save leaves back null, which fails the size test below and which SDL_FreeSurface
    // accepts.
    SDL_Surface* back = saved ? IMG_Load("/tmp/text.png") : nullptr;
    bool ok = back != nullptr && back->w == text->w && back->h == text->h;
    if (!ok) detail = IMG_GetError();
    SDL_FreeSurface(back);
    SDL_FreeSurface(text);
    return ok;
}

bool MixerWav(std::string& detail) {
    // A 16-bit mono WAV of 100 silent samples.
    std::vector<unsigned char> wav(44 + 200, 0);
    // WAV fields are little-endian, low byte first: 236 is stored as ec 00 00 00.
    auto put32 = [&](int at, uint32_t v) { for (int i = 0; i < 4; ++i) wav[at + i] = (v >> (8 * i)) & 0xff; };
    auto put16 = [&](int at, uint16_t v) { wav[at] = v & 0xff; wav[at + 1] = v >> 8; };
    std::memcpy(&wav[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 244 - 8 = 236.
    put32(4, 36 + 200);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 22050);
    // Bytes per second: 22050 samples of one 2-byte channel.
    put32(28, 44100);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, 200);
    // The device must be open before loading, because the mixer converts the samples to the
    // device's format, here from mono to stereo.
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) return detail = Mix_GetError(), false;
    // The memory stream reads wav in place without copying; the last argument makes the loader
    // close the stream.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    bool ok = chunk != nullptr && chunk->alen > 0;
    if (!ok) detail = Mix_GetError();
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    return ok;
}

bool Sqlite() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return false;
    // The result is not tested here: a missing table fails the prepare, and missing rows give a
    // sum other than 20 + 22 = 42.
    sqlite3_exec(db, "CREATE TABLE t(x INTEGER); INSERT INTO t VALUES (20), (22);", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT sum(x) FROM t", -1, &stmt, nullptr) == SQLITE_OK &&
              sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 42;
    // Finalized before the close, since sqlite3_close refuses a connection that still has
    // statements.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

bool Crypto(std::string& detail) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest("abc", 3, digest, &length, EVP_md5(), nullptr) != 1) return detail = "EVP_Digest", false;
    char hex[33] = {};
    // Each step writes two digits and a terminator over the previous one; the last, at offset 30,
    // ends exactly at hex[32].
    for (unsigned i = 0; i < 16 && i < length; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    if (std::strcmp(hex, "900150983cd24fb0d6963f7d28e17f72") != 0) return detail = hex, false;
    if (EVP_Digest("abc", 3, digest, &length, EVP_sha256(), nullptr) != 1 || length != 32 || digest[0] != 0xba)
        return detail = "SHA-256", false;
    unsigned char random[16] = {};
    // Only the call's success is tested, not the bytes it gives.
    if (RAND_bytes(random, sizeof random) != 1) return detail = "RAND_bytes", false;
    return true;
}

bool Nfkc() {
    const char* input = "\xef\xac\x81\xef\xbc\xa1";  // the "fi" ligature and a full-width A
    // The result is allocated by utf8proc and belongs to the caller, hence the free below.
    utf8proc_uint8_t* out = utf8proc_NFKC(reinterpret_cast<const utf8proc_uint8_t*>(input));
    bool ok = out != nullptr && std::strcmp(reinterpret_cast<char*>(out), "fiA") == 0;
    std::free(out);
    return ok;
}

bool Zlib() {
    const char text[] = "nuxa nuxa nuxa nuxa nuxa nuxa";
    unsigned char packed[128];
    char unpacked[128];
    uLongf packedSize = sizeof packed;
    uLongf unpackedSize = sizeof unpacked;
    // Both sizes go in as buffer capacity and come out as the length used, so uncompress depends
    // on compress having run first. sizeof text counts the terminator, 30 bytes in all.
    return compress(packed, &packedSize, reinterpret_cast<const Bytef*>(text), sizeof text) == Z_OK &&
           uncompress(reinterpret_cast<Bytef*>(unpacked), &unpackedSize, packed, packedSize) == Z_OK &&
           unpackedSize == sizeof text && std::memcmp(text, unpacked, sizeof text) == 0;
}

}  // namespace

int main() {
    std::string detail;
    // SDL stays initialised until the end because the mixer check needs its audio part as well.
    bool sdl = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) == 0 && SdlWindow();
    Check("SDL2", sdl, sdl ? "" : SDL_GetError());
    Check("zlib", Zlib());
    // Compares the linked library's version with that of the header compiled against.
    Check("libpng", std::strcmp(png_get_libpng_ver(nullptr), PNG_LIBPNG_VER_STRING) == 0);
    Check("cairo+pixman PNG", CairoPng());
    Check("cairo freetype text", CairoFreetypeText());
    // Check takes detail by reference and reads it only once its arguments are evaluated, so it
    // sees what TtfAndImage stored, whatever the evaluation order.
    Check("SDL2_ttf+SDL2_image", TtfAndImage(detail), detail);
    // The functions write detail only on failure, so an old message would otherwise show up on the
    // next line.
    detail.clear();
    Check("SDL2_mixer WAV", MixerWav(detail), detail);
    Check("SQLite", Sqlite());
    detail.clear();
    Check("libcrypto MD5+SHA-256+RAND", Crypto(detail), detail);
    Check("utf8proc NFKC", Nfkc());
    report += std::to_string(passed) + " passed, " + std::to_string(failed) + " failed\n";
    std::printf("%d passed, %d failed\n", passed, failed);
    // The script runs synchronously and copies the text out of report's memory, so the pointer
    // need only last for this call.
    EM_ASM({ document.getElementById("result").textContent = UTF8ToString($0); }, report.c_str());
    SDL_Quit();
    // The exit status is 0 whatever the counts are; failures show only in the printed lines and
    // the page.
    return 0;
}
