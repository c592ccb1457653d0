// clap.gui: the editor embedded in an X11 window of the host's, resized at 4:3. Needs an X
// display (the suite runs under xvfb-run).

#include "ClapTestSupport.h"

#include <X11/Xlib.h>

#include <cmath>

using namespace ambrel_clap_host;

namespace
{
constexpr double aspect = 4.0 / 3.0;

bool isFourByThree (uint32_t width, uint32_t height)
{
    // One pixel of rounding either way.
    return height > 0 && std::abs (static_cast<double> (width) - aspect * height) <= aspect + 1.0;
}

/** The host's window on the X display, for the editor to live in. */
struct HostWindow
{
    Display* display = XOpenDisplay (nullptr);
    Window window =
        display != nullptr ? XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1200, 900, 0, 0, 0) : 0;

    HostWindow()
    {
        if (display == nullptr)
            return;
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~HostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }
};

/** The plug-in's editor from gui.create to gui.destroy, however the test ends. */
struct CreatedGui
{
    const clap_plugin_gui& gui;
    const clap_plugin* plugin;
    ~CreatedGui() { gui.destroy (plugin); }
};
} // namespace

using ClapGui = ClapPluginTest;

TEST_F (ClapGui, EmbedsInAnX11WindowAndResizesAtFourByThree)
{
    const HostWindow parent;
    ASSERT_NE (parent.display, nullptr) << "no X display: run under xvfb-run";

    const auto* gui = plugin->extension<clap_plugin_gui> (CLAP_EXT_GUI);
    ASSERT_NE (gui, nullptr) << "no clap.gui";
    const auto* p = &plugin->plugin();

    EXPECT_TRUE (gui->is_api_supported (p, CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE (gui->create (p, CLAP_WINDOW_API_X11, false)) << "gui.create(x11, embedded)";
    const CreatedGui created { *gui, p };
    gui->set_scale (p, 1.0); // X11 plug-ins may ignore the host's scale

    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (p, &width, &height));
    EXPECT_TRUE (isFourByThree (width, height)) << width << " x " << height;

    EXPECT_TRUE (gui->can_resize (p));
    // Hints are optional (the wrapper gives none): the aspect then comes from adjust_size alone.
    if (clap_gui_resize_hints hints {}; gui->get_resize_hints (p, &hints))
    {
        EXPECT_TRUE (hints.preserve_aspect_ratio);
        EXPECT_NEAR (static_cast<double> (hints.aspect_ratio_width) / hints.aspect_ratio_height, aspect, 1e-3);
    }

    clap_window window { CLAP_WINDOW_API_X11, {} };
    window.x11 = parent.window;
    ASSERT_TRUE (gui->set_parent (p, &window)) << "gui.set_parent";
    EXPECT_TRUE (gui->show (p));

    const std::initializer_list<std::pair<uint32_t, uint32_t>> askedSizes { { 1000, 1000 }, { 500, 200 } };
    for (const auto& [askedWidth, askedHeight] : askedSizes)
    {
        uint32_t w = askedWidth, h = askedHeight;
        ASSERT_TRUE (gui->adjust_size (p, &w, &h)) << "gui.adjust_size " << askedWidth << " x " << askedHeight;
        EXPECT_TRUE (isFourByThree (w, h)) << askedWidth << " x " << askedHeight << " became " << w << " x " << h;
        ASSERT_TRUE (gui->set_size (p, w, h));
        for (int i = 0; i < 20; ++i)
            host.idle (p);

        ASSERT_TRUE (gui->get_size (p, &width, &height));
        EXPECT_EQ (width, w);
        EXPECT_EQ (height, h);
    }
}
