// One playing card: suit, rank, which side is up, and how it is drawn.
#pragma once

class wxDC;
class wxBitmap;

const int CARD_WIDTH = 50;
const int CARD_HEIGHT = 70;

enum Suit { CLUBS = 0, DIAMONDS = 1, HEARTS = 2, SPADES = 3 };
enum { FACE_UP = 0, FACE_DOWN = 1 };

class Card {
public:
    // value 1..52: clubs ace to king, then diamonds, hearts, spades.
    Card(int value, int face);
    virtual ~Card();

    void Draw(wxDC& dc, int x, int y);
    void Erase(wxDC& dc, int x, int y);
    static void DrawEmptySlot(wxDC& dc, int x, int y);

    int GetSuit() const { return m_suit; }
    int GetRank() const { return m_rank; }
    int GetColour() const { return m_colour; }
    int GetFace() const { return m_face; }
    void SetFace(int face) { m_face = face; }

private:
    int m_suit;
    int m_rank;
    int m_colour; // 1 black, 0 red
    bool m_valid;
    int m_face;   // FACE_DOWN draws the back, anything else the face
};
