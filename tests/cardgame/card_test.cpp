// Cards: their values, the two card images, and faces, backs and empty places read back from a bitmap.
#include "card.h"
#include "tablecolours.h"
#include "testbitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cardpictures.xpm"
#include "cardsymbols.xbm"

namespace {

// These colours are compared exactly against the drawn pixels, so each must match what the drawing
// code paints.
const wxColour WHITE(255, 255, 255);
const wxColour BLACK(0, 0, 0);
const wxColour RED(255, 0, 0);
const wxColour BLUE(0, 0, 255);

// Each symbol-bitmap row takes 10 bytes, and within a byte the lowest bit is the leftmost pixel.
// For example, (13, 2) reads byte 2 * 10 + 1 = 21, bit 5.
bool SymbolInk(int x, int y)
{
    return (cardsymbols_bits[y * 10 + x / 8] >> (x % 8)) & 1;
}

const wxImage& Pictures()
{
    // The image is decoded on the first call and kept for the rest of the run.
    static wxImage pictures = wxBitmap(cardpictures_xpm).ConvertToImage();
    return pictures;
}

// A rectangle of a card face copied from one of the two images.
struct Cell {
    // The dest fields are relative to the card's corner. The source fields index the symbol
    // bitmap, or Pictures() when picture is set.
    int destX, destY;
    int width, height;
    int sourceX, sourceY;
    bool picture;
};

struct Place {
    int x, y;
};

// These are the x offsets of the left, centre and right pip columns on a face.
const int L = 7, C = 20, R = 32;

// Upright pips are copied from the symbol row at 14, and turned pips from the upside-down copies
// at row 25.
struct PipRow {
    std::vector<Place> upright;
    std::vector<Place> turned;
};

// The table is indexed by rank - 1, and each row's two lists together hold rank pips. For example,
// rank 7 has five upright pips and two turned ones.
const PipRow PIP_TABLE[10] = {
    {{{C, 30}}, {}},
    {{{C, 12}}, {{C, 47}}},
    {{{C, 12}, {C, 30}}, {{C, 47}}},
    {{{L, 12}, {R, 12}}, {{L, 47}, {R, 47}}},
    {{{L, 12}, {R, 12}, {C, 30}}, {{L, 47}, {R, 47}}},
    {{{L, 12}, {L, 30}, {R, 12}, {R, 30}}, {{L, 47}, {R, 47}}},
    {{{L, 12}, {L, 30}, {R, 12}, {R, 30}, {C, 21}}, {{L, 47}, {R, 47}}},
    {{{L, 12}, {L, 30}, {R, 12}, {R, 30}, {C, 21}}, {{L, 47}, {R, 47}, {C, 38}}},
    {{{L, 11}, {L, 23}, {R, 11}, {R, 23}, {C, 18}}, {{L, 35}, {L, 47}, {R, 35}, {R, 47}}},
    {{{L, 11}, {L, 23}, {R, 11}, {R, 23}, {C, 18}}, {{L, 35}, {L, 47}, {R, 35}, {R, 47}, {C, 41}}},
};

// What a face shows, topmost first, relative to the card's corner.
std::vector<Cell> FaceCells(int suit, int rank)
{
    std::vector<Cell> cells;
    // Ranks 1 to 10 use the pip table. Court cards get one upright pip at the top right, one
    // turned pip at the bottom left, and the 40 x 45 figure numbered rank - 11.
    if (rank <= 10) {
        for (const Place& p : PIP_TABLE[rank - 1].upright)
            cells.push_back({p.x, p.y, 11, 11, 11 * suit, 14, false});
        for (const Place& p : PIP_TABLE[rank - 1].turned)
            cells.push_back({p.x, p.y, 11, 11, 11 * suit, 25, false});
    } else {
        // The pips come before the figure because ExpectedFacePixel takes the first cell that
        // covers a point, so the pips lie over the picture.
        cells.push_back({32, 14, 11, 11, 11 * suit, 14, false});
        cells.push_back({7, 44, 11, 11, 11 * suit, 25, false});
        cells.push_back({5, 12, 40, 45, 40 * (rank - 11), 0, true});
    }
    // These are the rank glyphs (6 x 7, rows 36 and 43) and the suit glyphs (7 x 7, rows 0 and 7).
    // Each has an upright copy at the top left and a turned copy at the bottom right.
    cells.push_back({3, 3, 6, 7, 6 * (rank - 1), 36, false});
    cells.push_back({41, 59, 6, 7, 6 * (rank - 1), 43, false});
    cells.push_back({11, 3, 7, 7, 7 * suit, 0, false});
    cells.push_back({33, 59, 7, 7, 7 * suit, 7, false});
    return cells;
}

// The first cell that covers the point decides its colour, and white is returned when no cell
// covers it. For example, for the ace of clubs, (25, 35) falls 5, 5 into the pip at (20, 30),
// which reads symbol pixel (5, 19).
wxColour ExpectedFacePixel(const std::vector<Cell>& cells, const wxColour& ink, int x, int y)
{
    for (const Cell& cell : cells) {
        int cx = x - cell.destX;
        int cy = y - cell.destY;
        // Cells are half-open, covering destX up to but not including destX + width.
        if (cx < 0 || cy < 0 || cx >= cell.width || cy >= cell.height)
            continue;
        if (cell.picture)
            return PixelAt(Pictures(), cell.sourceX + cx, cell.sourceY + cy);
        // Symbol cells hold one bit per pixel: a set bit takes the suit's ink and a clear bit is
        // white.
        return SymbolInk(cell.sourceX + cx, cell.sourceY + cy) ? ink : WHITE;
    }
    return WHITE;
}

// Values come in blocks of 13: clubs, diamonds, hearts, spades. Colour 1 means clubs and spades, 0
// means diamonds and hearts. For example, 20 gives suit (20 - 1) / 13 = 1 and rank (20 - 1) % 13 +
// 1 = 7.
TEST(CardTest, ValueGivesSuitRankAndColour)
{
    struct Case {
        int value, suit, rank, colour;
    };
    const Case cases[] = {
        {1, CLUBS, 1, 1},     {13, CLUBS, 13, 1},    {14, DIAMONDS, 1, 0}, {20, DIAMONDS, 7, 0},
        {26, DIAMONDS, 13, 0}, {27, HEARTS, 1, 0},   {39, HEARTS, 13, 0},  {40, SPADES, 1, 1},
        {46, SPADES, 7, 1},   {52, SPADES, 13, 1},
    };
    for (const Case& c : cases) {
        Card card(c.value, FACE_UP);
        EXPECT_EQ(card.GetSuit(), c.suit) << "value " << c.value;
        EXPECT_EQ(card.GetRank(), c.rank) << "value " << c.value;
        EXPECT_EQ(card.GetColour(), c.colour) << "value " << c.value;
        EXPECT_EQ(card.GetFace(), FACE_UP);
    }
}

// Each turned glyph must be its upright glyph rotated half a turn, so (x, y) matches (width - 1 -
// x, height - 1 - y). anyInk rules out blank glyph cells.
TEST(CardTest, SymbolsHoldTurnedCopiesOfEveryGlyph)
{
    struct Band {
        int uprightY, turnedY, width, height, cells;
    };
    const Band bands[] = {{0, 7, 7, 7, 4}, {14, 25, 11, 11, 4}, {36, 43, 6, 7, 13}};
    for (const Band& band : bands) {
        for (int cell = 0; cell < band.cells; ++cell) {
            int left = cell * band.width;
            bool anyInk = false;
            for (int y = 0; y < band.height; ++y) {
                for (int x = 0; x < band.width; ++x) {
                    bool upright = SymbolInk(left + x, band.uprightY + y);
                    anyInk = anyInk || upright;
                    EXPECT_EQ(upright,
                              SymbolInk(left + band.width - 1 - x, band.turnedY + band.height - 1 - y))
                        << "band at " << band.uprightY << ", cell " << cell << ", (" << x << ", " << y << ")";
                }
            }
            EXPECT_TRUE(anyInk) << "band at " << band.uprightY << ", cell " << cell;
        }
    }
    // Thirteen 6-pixel rank glyphs end at column 77, so column 78 must carry no ink in any row.
    for (int y = 0; y < cardsymbols_height; ++y)
        EXPECT_FALSE(SymbolInk(78, y)) << "row " << y;
}

// The XPM header and its colour lines are pinned to fixed text, so the decoded pixels can be
// compared exactly.
TEST(CardTest, PicturesAreFramedDoubleEndedFigures)
{
    const char* colourLines[] = {". c #000000", "# c #c0c0c0", "a c #808080", "b c #ff0000",
                                 "c c #ffff00", "d c #0000ff", "e c #00ffff", "f c #ffffff"};
    EXPECT_STREQ(cardpictures_xpm[0], "120 45 8 1");
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(cardpictures_xpm[1 + i], colourLines[i]);

    const wxImage& pictures = Pictures();
    ASSERT_EQ(pictures.GetSize(), wxSize(120, 45));
    // The three 40-pixel figures sit side by side. Each needs a black one-pixel frame and must
    // equal its half-turn: (x, y) matches (39 - x, 44 - y).
    for (int figure = 0; figure < 3; ++figure) {
        int left = 40 * figure;
        for (int y = 0; y < 45; ++y) {
            for (int x = 0; x < 40; ++x) {
                bool frame = x == 0 || x == 39 || y == 0 || y == 44;
                if (frame) {
                    EXPECT_EQ(PixelAt(pictures, left + x, y), BLACK) << figure << " (" << x << ", " << y << ")";
                }
                EXPECT_EQ(PixelAt(pictures, left + x, y), PixelAt(pictures, left + 39 - x, 44 - y))
                    << figure << " (" << x << ", " << y << ")";
            }
        }
    }
}

// Corner glyphs, pips and pictures in the suit colour on white, for every card of the pack.
TEST(CardTest, FaceShowsGlyphsPipsAndPictures)
{
    // The card is drawn at a non-zero origin, so an offset the drawing code ignores would show up
    // as mismatches.
    const int x = 5, y = 6;
    for (int value = 1; value <= 52; ++value) {
        Card card(value, FACE_UP);
        TestBitmap bitmap(60, 80, *TableColour());
        card.Draw(bitmap.Dc(), x, y);
        wxImage image = bitmap.Image();

        std::vector<Cell> cells = FaceCells(card.GetSuit(), card.GetRank());
        const wxColour& ink = card.GetColour() == 1 ? BLACK : RED;
        int mismatches = 0;
        // Only the face's interior is compared, inset 3 pixels from every edge, which keeps the
        // outline and the rounded corners out of the check.
        for (int py = 3; py <= 66; ++py) {
            for (int px = 3; px <= 46; ++px) {
                wxColour expected = ExpectedFacePixel(cells, ink, px, py);
                wxColour actual = PixelAt(image, x + px, y + py);
                // Only the first three mismatches of a card are reported, but every one is counted
                // for the check below.
                if (actual != expected && mismatches++ < 3)
                    ADD_FAILURE() << "value " << value << " at card (" << px << ", " << py << "): "
                                  << actual.GetAsString(wxC2S_HTML_SYNTAX) << " instead of "
                                  << expected.GetAsString(wxC2S_HTML_SYNTAX);
            }
        }
        EXPECT_EQ(mismatches, 0) << "value " << value;
        // The middle of the card's top edge must be black outline.
        EXPECT_EQ(PixelAt(image, x + 25, y), BLACK);
    }
}

// Only the back is judged here; any value would do.
TEST(CardTest, BackIsRedWithBlackHatchInsideAWhiteBorder)
{
    const int x = 5, y = 6;
    Card card(30, FACE_DOWN);
    TestBitmap bitmap(60, 80, *TableColour());
    card.Draw(bitmap.Dc(), x, y);
    wxImage image = bitmap.Image();

    int red = 0, black = 0;
    // The panel interior is 38 x 58 = 2204 pixels. It must be only red or black, with more than
    // 1102 red and more than 220 black.
    for (int py = 6; py <= 63; ++py) {
        for (int px = 6; px <= 43; ++px) {
            wxColour pixel = PixelAt(image, x + px, y + py);
            red += pixel == RED;
            black += pixel == BLACK;
            EXPECT_TRUE(pixel == RED || pixel == BLACK) << "(" << px << ", " << py << ")";
        }
    }
    EXPECT_GT(red, 38 * 58 / 2);
    EXPECT_GT(black, 38 * 58 / 10);

    // The hatch stays inside the panel: the ring between the card's edge and the panel is white.
    for (int py = 1; py <= 68; ++py) {
        for (int px = 1; px <= 48; ++px) {
            // The panel is 4..45 by 4..65. The corner squares are skipped because they are left to
            // the rounded outline.
            bool panel = px >= 4 && px <= 45 && py >= 4 && py <= 65;
            bool roundedCorner = (px < 4 || px > 45) && (py < 4 || py > 65);
            if (!panel && !roundedCorner) {
                EXPECT_EQ(PixelAt(image, x + px, y + py), WHITE) << "(" << px << ", " << py << ")";
            }
        }
    }
    // The card's outer edge and the panel's edge are both drawn in black.
    const Place outline[] = {{0, 35}, {49, 35}, {25, 0}, {25, 69}, {4, 35}, {45, 35}, {25, 4}, {25, 65}};
    for (const Place& p : outline)
        EXPECT_EQ(PixelAt(image, x + p.x, y + p.y), BLACK) << "(" << p.x << ", " << p.y << ")";
}

// Any face other than FACE_DOWN, including 2 and -1, must draw exactly like a face-up card.
TEST(CardTest, OnlyFaceDownDrawsTheBack)
{
    TestBitmap faceUp(50, 70, *TableColour());
    Card(20, FACE_UP).Draw(faceUp.Dc(), 0, 0);
    for (int face : {2, -1}) {
        TestBitmap other(50, 70, *TableColour());
        Card(20, face).Draw(other.Dc(), 0, 0);
        EXPECT_EQ(FirstDifference(faceUp.Image(), other.Image()), wxPoint(-1, -1)) << "face " << face;
    }
}

// The bitmap is exactly one card in size and filled with blue, so any corner pixel the card paints
// would show.
TEST(CardTest, RoundedCornersKeepWhatWasThere)
{
    for (int face : {FACE_UP, FACE_DOWN}) {
        TestBitmap bitmap(CARD_WIDTH, CARD_HEIGHT, BLUE);
        Card(52, face).Draw(bitmap.Dc(), 0, 0);
        wxImage image = bitmap.Image();
        const Place corners[] = {{0, 0}, {49, 0}, {0, 69}, {49, 69}};
        for (const Place& p : corners)
            EXPECT_EQ(PixelAt(image, p.x, p.y), BLUE) << "face " << face << " (" << p.x << ", " << p.y << ")";
        const Place edges[] = {{25, 0}, {0, 35}, {49, 35}, {25, 69}};
        for (const Place& p : edges)
            EXPECT_EQ(PixelAt(image, p.x, p.y), BLACK) << "face " << face << " (" << p.x << ", " << p.y << ")";
    }
}

// Drawing, erasing and then drawing an empty place must leave no trace of the face.
TEST(CardTest, EraseThenEmptySlotLeavesTheOutlineOnTableGreen)
{
    const int x = 5, y = 6;
    TestBitmap bitmap(60, 80, *TableColour());
    Card card(11, FACE_UP);
    card.Draw(bitmap.Dc(), x, y);
    card.Erase(bitmap.Dc(), x, y);
    Card::DrawEmptySlot(bitmap.Dc(), x, y);
    wxImage image = bitmap.Image();

    for (int py = 1; py <= 68; ++py) {
        for (int px = 1; px <= 48; ++px) {
            // Corner squares 5 pixels wide hold the rounded outline, so they are skipped.
            bool roundedCorner = (px < 6 || px > 43) && (py < 6 || py > 63);
            if (roundedCorner)
                continue;
            // ASSERT stops at the first wrong pixel rather than reporting thousands of them.
            ASSERT_EQ(PixelAt(image, x + px, y + py), *TableColour()) << "(" << px << ", " << py << ")";
        }
    }
    const Place outline[] = {{25, 0}, {0, 35}, {49, 35}, {25, 69}, {10, 0}, {0, 60}};
    for (const Place& p : outline)
        EXPECT_EQ(PixelAt(image, x + p.x, y + p.y), BLACK) << "(" << p.x << ", " << p.y << ")";
    // The pixels just outside the card's 50 x 70 area must stay table colour, so Erase and
    // DrawEmptySlot stay within the card.
    EXPECT_EQ(PixelAt(image, x - 1, y - 1), *TableColour());
    EXPECT_EQ(PixelAt(image, x + 50, y + 70), *TableColour());
}

} // namespace
