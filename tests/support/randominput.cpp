// Random mouse gestures and keys for the soak tests.
#include "randominput.h"

#include <wx/defs.h>
#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace {

struct Modifiers {
    bool shift = false;
    bool control = false;
};

// Sends one gesture's synthetic mouse events straight to a window, calling afterEach after each
// event.
class GestureSender {
public:
    GestureSender(wxWindow* window, wxMouseButton button, Modifiers modifiers,
                  const std::function<void()>& afterEach)
        : m_window(window)
        , m_button(button)
        , m_modifiers(modifiers)
        , m_afterEach(afterEach)
    {
    }

    // False once the window is gone.
    bool Send(wxEventType type, wxPoint at, bool held)
    {
        // A handler of an earlier event may have destroyed the window; every caller then stops the
        // gesture.
        if (!m_window)
            return false;
        wxMouseEvent event(type);
        event.SetEventObject(m_window);
        event.SetId(m_window->GetId());
        event.SetPosition(at);
        event.SetShiftDown(m_modifiers.shift);
        event.SetControlDown(m_modifiers.control);
        // Only the chosen button's down flag is set, and only while it is held.
        if (held) {
            event.SetLeftDown(m_button == wxMOUSE_BTN_LEFT);
            event.SetMiddleDown(m_button == wxMOUSE_BTN_MIDDLE);
            event.SetRightDown(m_button == wxMOUSE_BTN_RIGHT);
        }
        // A click count of 2 is given only to double-click events.
        event.m_clickCount = type == Dclick() ? 2 : 1;
        m_window->ProcessWindowEvent(event);
        m_afterEach();
        return true;
    }

    wxEventType Down() const { return Choose(wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN); }
    wxEventType Up() const { return Choose(wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP); }
    wxEventType Dclick() const { return Choose(wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DCLICK); }

private:
    wxEventType Choose(wxEventType left, wxEventType middle, wxEventType right) const
    {
        if (m_button == wxMOUSE_BTN_LEFT)
            return left;
        // Any button other than left or middle is treated as right.
        return m_button == wxMOUSE_BTN_MIDDLE ? middle : right;
    }

    wxWeakRef<wxWindow> m_window;
    wxMouseButton m_button;
    Modifiers m_modifiers;
    // A reference, so the function passed in must outlive the sender; here it lives on
    // MouseGesture's stack.
    const std::function<void()>& m_afterEach;
};

} // namespace

int RandomInput::Below(int count)
{
    // Uniform over 0 to count - 1, so count must be at least 1.
    return std::uniform_int_distribution<int>(0, count - 1)(m_engine);
}

void RandomInput::MouseGesture(wxWindow* window, const std::function<void()>& afterEach,
                               const std::function<wxPoint()>& aim)
{
    const wxSize size = window->GetClientSize();
    auto inside = [&] {
        // A given aim replaces the random spot; std::max keeps the range valid for a window of
        // zero size, which gives 0.
        return aim ? aim() : wxPoint(Below(std::max(size.x, 1)), Below(std::max(size.y, 1)));
    };
    // The pointer may leave the window while a button holds it.
    const int beyond = 40;
    auto anywhere = [&] {
        // With width 100 and beyond 40, Below(180) gives 0 to 179, so x runs from -40 to 139.
        return wxPoint(Below(size.x + 2 * beyond) - beyond, Below(size.y + 2 * beyond) - beyond);
    };

    // Draw 0 is the left button, draw 1 the right, and any other draw the middle.
    const int buttonDraw =
        std::discrete_distribution<int>(m_buttonWeights.begin(), m_buttonWeights.end())(m_engine);
    const wxMouseButton button = buttonDraw == 0   ? wxMOUSE_BTN_LEFT
                                 : buttonDraw == 1 ? wxMOUSE_BTN_RIGHT
                                                   : wxMOUSE_BTN_MIDDLE;
    // Of the ten draws, 0 to 4 give no modifier, 5 and 6 shift only, 7 and 8 control only, and 9
    // both.
    const int modifierDraw = Below(10);
    Modifiers modifiers;
    modifiers.shift = modifierDraw == 5 || modifierDraw == 6 || modifierDraw == 9;
    modifiers.control = modifierDraw == 7 || modifierDraw == 8 || modifierDraw == 9;
    GestureSender sender(window, button, modifiers, afterEach);

    const wxPoint start = inside();
    // Kind 0 (one in ten) only moves, 1 to 4 click, 5 and 6 double-click, and 7 to 9 drag.
    const int kind = Below(10);
    if (kind == 0) {
        sender.Send(wxEVT_MOTION, start, false);
        return;
    }
    if (!sender.Send(wxEVT_MOTION, start, false) || !sender.Send(sender.Down(), start, true))
        return;
    if (kind < 5) {
        sender.Send(sender.Up(), start, false);
        return;
    }
    if (kind < 7) {
        // The library reports a double click as press, release, double click, release.
        if (sender.Send(sender.Up(), start, false) && sender.Send(sender.Dclick(), start, true))
            sender.Send(sender.Up(), start, false);
        return;
    }
    wxPoint at = start;
    // One to six moves; each lands inside the window four times in five, otherwise up to beyond
    // pixels outside.
    const int steps = 1 + Below(6);
    for (int step = 0; step < steps; ++step) {
        at = Chance(80) ? inside() : anywhere();
        if (!sender.Send(wxEVT_MOTION, at, true))
            return;
    }
    // The button is released where the last move left the pointer.
    sender.Send(sender.Up(), at, false);
}

void RandomInput::Key(wxWindow* window, int code, const std::function<void()>& afterEach)
{
    // A weak reference, because a key handler may destroy the window.
    wxWeakRef<wxWindow> target(window);
    const bool shift = Chance(15);
    const bool control = Chance(10);
    // Most presses are single; otherwise 2 to 41 down-and-char pairs follow one another like
    // auto-repeat, ended by one key-up.
    const int repeats = Chance(85) ? 1 : 2 + Below(40);
    auto send = [&](wxEventType type) {
        if (!target)
            return false;
        wxKeyEvent event(type);
        event.SetEventObject(target);
        event.SetId(target->GetId());
        event.m_keyCode = code;
        // Only codes below WXK_START carry a Unicode character; special keys get WXK_NONE.
        event.m_uniChar = code < WXK_START ? code : WXK_NONE;
        event.SetShiftDown(shift);
        event.SetControlDown(control);
        target->ProcessWindowEvent(event);
        afterEach();
        return true;
    };
    for (int press = 0; press < repeats; ++press) {
        if (!send(wxEVT_KEY_DOWN) || !send(wxEVT_CHAR))
            return;
    }
    send(wxEVT_KEY_UP);
}

int RandomInput::AnswerFor(long style)
{
    std::vector<int> answers;
    // Picks uniformly among the answers the style offers: yes or no for a yes/no box, otherwise
    // OK, with cancel added when the style has it.
    if (style & wxYES_NO) {
        answers.push_back(wxYES);
        answers.push_back(wxNO);
    } else {
        answers.push_back(wxOK);
    }
    if (style & wxCANCEL)
        answers.push_back(wxCANCEL);
    return Pick(answers);
}
