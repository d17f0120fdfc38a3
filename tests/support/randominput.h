// Random mouse gestures and keys as a user makes them, sent straight to a window's handlers.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <random>
#include <vector>

class wxWindow;

class RandomInput {
public:
    explicit RandomInput(unsigned seed)
        : m_engine(seed)
    {
    }

    // A number from 0 to count - 1.
    int Below(int count);
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items)
    {
        return items[Below(static_cast<int>(items.size()))];
    }

    // How often gestures use each button, as relative weights; 6, 3 and 1 unless set.
    void SetButtonWeights(int left, int right, int middle)
    {
        m_buttonWeights = {left, right, middle};
    }

    // One click, double click, drag or move of the left, right or middle button, at times with
    // Shift, Control or both held. Presses land inside the window; a drag may end outside it, as the
    // pointer does while a button holds it. Calls afterEach after every event, and stops early
    // once the window is gone.
    // When aim is given, it chooses the points inside the window: where the gesture starts, and
    // where a drag goes while it stays inside.
    void MouseGesture(wxWindow* window, const std::function<void()>& afterEach,
                      const std::function<wxPoint()>& aim = nullptr);

    // Key down, character and key up of the code, at times with Shift or Control, and at times held
    // so long that the key repeats.
    void Key(wxWindow* window, int code, const std::function<void()>& afterEach);

    // Answers a message box of the given style with one of the buttons it shows.
    int AnswerFor(long style);

private:
    std::mt19937 m_engine;
    std::vector<int> m_buttonWeights = {6, 3, 1};
};
