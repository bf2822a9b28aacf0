/*
 * Chooses frame rectangles on the monitors. place_beside_instances sets a new frame next to other
 * instances' frames, bring_onto_screen pulls a barely visible rectangle onto the first monitor,
 * and frame_rect_beside_instances chains the two over the other views' root windows and
 * monitor_work_areas.
 */
#include "app/window_placement.h"

#include "app/instance_views.h"

namespace dovra {

namespace {

int width_of(const RECT& r) { return r.right - r.left; }
int height_of(const RECT& r) { return r.bottom - r.top; }

RECT beside(const RECT& other, int x)
{
    return RECT{x, other.top, x + width_of(other), other.bottom};
}

// Inserting the primary at the front makes it the monitor bring_onto_screen falls back to;
// returning TRUE keeps enumerating.
BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info)) {
        auto* areas = reinterpret_cast<std::vector<RECT>*>(list);
        if (info.dwFlags & MONITORINFOF_PRIMARY)
            areas->insert(areas->begin(), info.rcWork);
        else
            areas->push_back(info.rcWork);
    }
    return TRUE;
}

} // namespace

RECT place_beside_instances(const RECT& stored, const std::vector<RECT>& others, int virtual_screen_width)
{
    if (others.empty())
        return stored;
    const RECT* rightmost = nullptr;
    long best_left = -1;
    for (const RECT& r : others)
        if (r.left > best_left) {
            best_left = r.left;
            rightmost = &r;
        }
    // 2 * right - left is right plus width; e.g. a frame at 100..900 on a 1920-wide virtual screen
    // gives 1700, so the new frame takes 900..1700.
    if (rightmost && 2L * rightmost->right - rightmost->left < virtual_screen_width)
        return beside(*rightmost, rightmost->right);

    const RECT* leftmost = nullptr;
    best_left = virtual_screen_width;
    for (const RECT& r : others)
        if (r.left < best_left) {
            best_left = r.left;
            leftmost = &r;
        }
    // 2 * left - right is left minus width; e.g. a frame at 1000..1800 leaves 200, so the new
    // frame takes 200..1000.
    if (leftmost && 2L * leftmost->left - leftmost->right > 0)
        return beside(*leftmost, 2 * leftmost->left - leftmost->right);
    return stored;
}

RECT bring_onto_screen(const RECT& rect, const std::vector<RECT>& monitors)
{
    // Enough of the title bar to take hold of the window.
    const int min_visible_width = 48, min_visible_height = 24;
    for (const RECT& m : monitors) {
        RECT common;
        // Visible means some monitor shows at least 48 by 24 pixels of it and its bottom reaches
        // 24 pixels below that monitor's top.
        if (IntersectRect(&common, &rect, &m) && width_of(common) >= min_visible_width &&
            height_of(common) >= min_visible_height && rect.top >= m.top - height_of(rect) + min_visible_height)
            return rect;
    }
    if (monitors.empty())
        return rect;
    const RECT& first = monitors.front();
    // The size is capped by the first monitor; e.g. 2000 by 1200 on a 1920 by 1040 work area
    // becomes 1920 by 1040 at its corner. An empty or inverted size takes the monitor's.
    int width = width_of(rect) < width_of(first) ? width_of(rect) : width_of(first);
    int height = height_of(rect) < height_of(first) ? height_of(rect) : height_of(first);
    if (width <= 0)
        width = width_of(first);
    if (height <= 0)
        height = height_of(first);
    return RECT{first.left, first.top, first.left + width, first.top + height};
}

std::vector<RECT> monitor_work_areas()
{
    std::vector<RECT> areas;
    EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&areas));
    if (areas.empty()) {
        RECT work;
        if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
            areas.push_back(work);
    }
    return areas;
}

RECT frame_rect_beside_instances(const RECT& stored)
{
    std::vector<RECT> others;
    for (HWND view : other_instance_views()) {
        RECT r;
        if (::GetWindowRect(GetAncestor(view, GA_ROOT), &r))
            others.push_back(r);
    }
    RECT placed = place_beside_instances(stored, others, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    return bring_onto_screen(placed, monitor_work_areas());
}

bool normal_window_rect(HWND window, RECT& rect)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement))
        return false;
    // rcNormalPosition is in workspace coordinates: make it screen coordinates, as
    // frames are created with them.
    rect = placement.rcNormalPosition;
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTOPRIMARY);
    // e.g. a 40-pixel taskbar on the left makes work.left - monitor.left 40, moving the rectangle
    // 40 pixels right.
    if (GetMonitorInfoA(monitor, &info))
        OffsetRect(&rect, info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top);
    return true;
}

} // namespace dovra
