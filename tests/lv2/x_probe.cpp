// A small X client for the LV2 host checks: finds a window by its size,
// drags the pointer through the X server (XTEST), and writes a window's
// pixels as a PNG.
//   x_probe find WIDTH HEIGHT        prints "ID X Y" (position on the root)
//   x_probe drag X Y DX DY           press at X,Y, move by DX,DY, release
//   x_probe click X Y
//   x_probe top                      prints "ID X Y WIDTH HEIGHT" of the topmost mapped window of 200 x 100 or more
//   x_probe keys TEXT                types letters and digits; "\n" is Return, ">" Down,
//                                    "^" Escape, "@" holds Alt for the next key
//   x_probe shot ID FILE.png
//   x_probe same A.png B.png         compares the colours of two pictures of one size
#include <png.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

xcb_connection_t* c = nullptr;
xcb_screen_t* screen = nullptr;

template <typename T>
struct Reply {
    T* p;
    explicit Reply(T* r) : p(r) {}
    ~Reply() { std::free(p); }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

bool mapped(xcb_window_t w) {
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

xcb_window_t findBySize(xcb_window_t w, int width, int height) {
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (g && g->width == width && g->height == height && mapped(w)) return w;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!tree) return 0;
    const xcb_window_t* kids = xcb_query_tree_children(tree.p);
    for (int i = 0; i < xcb_query_tree_children_length(tree.p); ++i) {
        if (xcb_window_t found = findBySize(kids[i], width, height)) return found;
    }
    return 0;
}

void fake(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0) {
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? screen->root : 0,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    xcb_flush(c);
    usleep(30000);
}

int find(int width, int height) {
    // The window may still be on its way.
    for (int tries = 0; tries < 100; ++tries) {
        if (xcb_window_t w = findBySize(screen->root, width, height)) {
            Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, w, screen->root, 0, 0), nullptr));
            if (!t) return 1;
            std::printf("%u %d %d\n", w, t->dst_x, t->dst_y);
            return 0;
        }
        usleep(100000);
    }
    std::fprintf(stderr, "x_probe: no mapped %dx%d window\n", width, height);
    return 1;
}

int drag(int x, int y, int dx, int dy) {
    fake(XCB_MOTION_NOTIFY, 0, x, y);
    fake(XCB_BUTTON_PRESS, 1);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) fake(XCB_MOTION_NOTIFY, 0, x + dx * i / steps, y + dy * i / steps);
    fake(XCB_BUTTON_RELEASE, 1);
    return 0;
}

int top() {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr));
    if (!tree) return 1;
    const xcb_window_t* kids = xcb_query_tree_children(tree.p);
    for (int i = xcb_query_tree_children_length(tree.p) - 1; i >= 0; --i) {  // top of the stack first
        if (!mapped(kids[i])) continue;
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, kids[i]), nullptr));
        if (!g || g->width < 200 || g->height < 100) continue;  // a tooltip or a menu
        std::printf("%u %d %d %d %d\n", kids[i], g->x, g->y, g->width, g->height);
        return 0;
    }
    return 1;
}

int click(int x, int y) {
    fake(XCB_MOTION_NOTIFY, 0, x, y);
    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_BUTTON_RELEASE, 1);
    return 0;
}

// The key code that gives `keysym` without modifiers, 0 when none does.
std::uint8_t keycodeOf(std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr));
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.p);
    for (int k = 0; k < count; ++k) {
        if (syms[k * map->keysyms_per_keycode] == keysym) return static_cast<std::uint8_t>(setup->min_keycode + k);
    }
    return 0;
}

int keys(const char* text) {
    bool alt = false;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '@') {  // the next key with Alt held: a button's mnemonic
            alt = true;
            continue;
        }
        std::uint32_t keysym = static_cast<unsigned char>(*p);
        if (*p == '\n') keysym = 0xFF0D;       // Return
        else if (*p == '>') keysym = 0xFF54;  // Down
        else if (*p == '^') keysym = 0xFF1B;  // Escape
        const std::uint8_t code = keycodeOf(keysym);
        if (code == 0) {
            std::fprintf(stderr, "x_probe: no key gives '%c'\n", *p);
            return 1;
        }
        const std::uint8_t altCode = alt ? keycodeOf(0xFFE9) : 0;  // Alt_L
        if (altCode != 0) fake(XCB_KEY_PRESS, altCode);
        fake(XCB_KEY_PRESS, code);
        fake(XCB_KEY_RELEASE, code);
        if (altCode != 0) fake(XCB_KEY_RELEASE, altCode);
        alt = false;
    }
    return 0;
}

int shot(xcb_window_t w, const char* path) {
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (!g) return 1;
    const int width = g->width, height = g->height;
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, g->width, g->height, ~0u), nullptr));
    if (!image || xcb_get_image_data_length(image.p) < width * height * 4) {
        std::fprintf(stderr, "x_probe: cannot read the window's pixels\n");
        return 1;
    }
    const std::uint8_t* data = xcb_get_image_data(image.p);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int i = 0; i < width * height; ++i) {  // 32-bit pixels, blue first
        rgb[i * 3 + 0] = data[i * 4 + 2];
        rgb[i * 3 + 1] = data[i * 4 + 1];
        rgb[i * 3 + 2] = data[i * 4 + 0];
    }
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return 1;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 ? 0 : 1;
}

bool readRgb(const char* path, png_image& image, std::vector<std::uint8_t>& rgb) {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

int same(const char* a, const char* b) {
    png_image ia, ib;
    std::vector<std::uint8_t> pa, pb;
    if (!readRgb(a, ia, pa) || !readRgb(b, ib, pb)) {
        std::fprintf(stderr, "x_probe: cannot read %s or %s\n", a, b);
        return 1;
    }
    if (ia.width != ib.width || ia.height != ib.height) {
        std::printf("sizes differ: %ux%u and %ux%u\n", ia.width, ia.height, ib.width, ib.height);
        return 1;
    }
    std::size_t differ = 0;
    for (std::size_t i = 0; i + 2 < pa.size(); i += 3) differ += std::memcmp(&pa[i], &pb[i], 3) != 0;
    std::printf("%zu of %u pixels differ\n", differ, ia.width * ia.height);
    return differ == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x_probe: no X display\n");
        return 2;
    }
    screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::string what = argc > 1 ? argv[1] : "";
    int rc = 2;
    if (what == "find" && argc == 4) {
        rc = find(std::atoi(argv[2]), std::atoi(argv[3]));
    } else if (what == "drag" && argc == 6) {
        rc = drag(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    } else if (what == "top" && argc == 2) {
        rc = top();
    } else if (what == "click" && argc == 4) {
        rc = click(std::atoi(argv[2]), std::atoi(argv[3]));
    } else if (what == "keys" && argc == 3) {
        rc = keys(argv[2]);
    } else if (what == "shot" && argc == 4) {
        rc = shot(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)), argv[3]);
    } else if (what == "same" && argc == 4) {
        xcb_disconnect(c);
        return same(argv[2], argv[3]);
    } else {
        std::fprintf(stderr, "usage: x_probe find W H | drag X Y DX DY | top | click X Y | keys TEXT | shot ID FILE.png | same A.png B.png\n");
    }
    xcb_disconnect(c);
    return rc;
}
