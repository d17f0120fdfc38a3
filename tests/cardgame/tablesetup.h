// Test helpers: a drawing surface standing in for the card table, and tables laid out by hand.
#pragma once

#include "game.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <string>
#include <vector>

class Card;
class CardStack;
class wxFrame;

// Stacks by their place in the order the game searches them.
const int STOCK = 0;
const int WASTE = 1;
inline int F(int i) { return 2 + i; }
inline int C(int i) { return 10 + i; }
CardStack* StackAt(Game& game, int index);

// A bitmap of the table's size with a drawing context on it, cleared to the table colour and set
// in the table window's font.
class TableSurface {
public:
    TableSurface(int width = 700, int height = 500);
    wxMemoryDC dc;
    wxImage Image();

private:
    wxBitmap m_bitmap;
};

// Stack redraws look for the card table as the first child of the top window; tests that draw
// stacks keep one of these alive.
class TableHost {
public:
    TableHost();
    ~TableHost();

private:
    wxFrame* m_frame;
};

// Empties every stack of the game, the stock included; then puts chosen cards where a test needs
// them, face up, without drawing.
class TableSetup {
public:
    explicit TableSetup(Game& game);
    Card* Put(int stack, int suit, int rank);
    Card* Loose(int suit, int rank);
    // Gives the stock back the loose cards of its lowest slots, face down, up to the first slot
    // whose card lies elsewhere: the stock takes its cards back only in that order. Returns how
    // many it holds then.
    int RefillStock();

private:
    Game& m_game;
    std::vector<Card*> m_loose;
};

// Moves the top card of one stack to the other and back, through the play operations on a
// drawing surface of its own, until the move log holds that many moves. Both stacks must take it.
void FillLog(Game& game, int from, int to, int moves = MAX_MOVES);

// Empty when the images are equal; otherwise says where they first differ.
std::string ImageDifference(const wxImage& actual, const wxImage& expected);
