// Card stacks: acceptance rules, hit areas, the waste pile's rows, repainting after a take, and the stock.
#include "card.h"
#include "cardstack.h"
#include "messagebox.h"
#include "messagerecorder.h"
#include "random.h"
#include "tablecolours.h"
#include "testbitmap.h"
#include "wxtest.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/frame.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// The table size and the stock, waste-pile and column places are shared by the tests below.
const int TABLE_WIDTH = 668;
const int TABLE_HEIGHT = 460;
const wxPoint STOCK_PLACE(2, 290);
const wxPoint WASTE_PLACE(2, 362);
const wxPoint COLUMN_PLACE(112, 2);

// These follow the value order of clubs, diamonds, hearts, spades, 13 each, so hearts run from 27
// to 39.
const int ACE_OF_CLUBS = 1;
const int ACE_OF_HEARTS = 27;
const int TWO_OF_HEARTS = 28;
const int SIX_OF_HEARTS = 32;
const int SEVEN_OF_HEARTS = 33;

// Cards the test owns; the stacks other than the stock only refer to theirs.
class CardSet {
public:
    // The returned pointer stays valid until the CardSet is destroyed, because the vector owns
    // each card through a unique_ptr even when it grows.
    Card* Make(int value, int face = FACE_UP)
    {
        m_cards.push_back(std::make_unique<Card>(value, face));
        return m_cards.back().get();
    }

private:
    std::vector<std::unique_ptr<Card>> m_cards;
};

// The stack is emptied until TakeTopCard gives nullptr, so the result lists the cards top first.
std::vector<Card*> TakeAll(CardStack& stack)
{
    std::vector<Card*> taken;
    while (Card* card = stack.TakeTopCard())
        taken.push_back(card);
    return taken;
}

// Drawing a stack looks for the card table as the top window's first child: give it one.
class TableTest : public testing::Test {
protected:
    RecordedMessages<MessageBoxFunction> m_messages{SetPatienceMessageBox};

    void SetUp() override
    {
        // The frame becomes the application's top window, and the bare child window is its first
        // child, the one drawing looks for.
        m_frame = new wxFrame(nullptr, wxID_ANY, "Table");
        new wxWindow(m_frame, wxID_ANY);
        ASSERT_EQ(wxTheApp->GetTopWindow(), m_frame);
    }
    void TearDown() override
    {
        // Destroying a top-level window is deferred to idle time, so the events are pumped to
        // finish it. Without this, the next test would still see a top window.
        m_frame->Destroy();
        PumpEvents();
    }

    wxFrame* m_frame = nullptr;
    CardSet m_cards;
};

// An empty foundation accepts exactly the aces, which are the values with value % 13 == 1 (1, 14,
// 27, 40). A fresh foundation is built for every check.
TEST(CardStackTest, FoundationBuildsUpInSuitFromTheAce)
{
    CardSet cards;
    for (int ace : {1, 14, 27, 40}) {
        for (int copy = 0; copy < 2; ++copy)
            EXPECT_TRUE(Foundation(2, 2).AcceptsCard(cards.Make(ace))) << "ace " << ace;
    }
    for (int value = 1; value <= 52; ++value) {
        Foundation empty(2, 2);
        EXPECT_EQ(empty.AcceptsCard(cards.Make(value)), value % 13 == 1) << "value " << value;
    }

    // After the ace of hearts only the two of hearts fits. A foundation holding clubs from ace to
    // king accepts nothing more.
    Foundation hearts(2, 2);
    hearts.AddCard(cards.Make(ACE_OF_HEARTS));
    for (int value = 1; value <= 52; ++value)
        EXPECT_EQ(hearts.AcceptsCard(cards.Make(value)), value == TWO_OF_HEARTS) << "value " << value;

    Foundation complete(2, 2);
    for (int value = 1; value <= 13; ++value)
        complete.AddCard(cards.Make(value));
    for (int value = 1; value <= 52; ++value)
        EXPECT_FALSE(complete.AcceptsCard(cards.Make(value))) << "value " << value;
}

// An empty column accepts any card. Otherwise only the top card matters: a card must be one rank
// lower in the same suit, so six of hearts is the only fit on the seven of hearts.
TEST(CardStackTest, ColumnBuildsDownInSuitAndTakesAnythingWhenEmpty)
{
    CardSet cards;
    for (int value = 1; value <= 52; ++value)
        EXPECT_TRUE(Column(112, 2).AcceptsCard(cards.Make(value))) << "value " << value;

    Column column(112, 2);
    column.AddCard(cards.Make(ACE_OF_CLUBS));
    column.AddCard(cards.Make(SEVEN_OF_HEARTS));
    for (int value = 1; value <= 52; ++value)
        EXPECT_EQ(column.AcceptsCard(cards.Make(value)), value == SIX_OF_HEARTS) << "value " << value;
}

// Even an empty waste pile refuses every card.
TEST(CardStackTest, StockAndWastePileAcceptNothing)
{
    CardSet cards;
    Pack stock(STOCK_PLACE.x, STOCK_PLACE.y);
    WastePile waste(WASTE_PLACE.x, WASTE_PLACE.y);
    WastePile emptyWaste(WASTE_PLACE.x, WASTE_PLACE.y);
    waste.AddCard(cards.Make(SEVEN_OF_HEARTS));
    for (int value : {1, 13, SIX_OF_HEARTS, 40, 52}) {
        Card* card = cards.Make(value);
        EXPECT_FALSE(stock.AcceptsCard(card)) << "value " << value;
        EXPECT_FALSE(waste.AcceptsCard(card)) << "value " << value;
        EXPECT_FALSE(emptyWaste.AcceptsCard(card)) << "value " << value;
    }
}

TEST(CardStackTest, CardAtHitsEdgesIncludedAndNothingBeyond)
{
    CardSet cards;
    Column column(COLUMN_PLACE.x, COLUMN_PLACE.y);
    EXPECT_EQ(column.CardAt(COLUMN_PLACE.x, COLUMN_PLACE.y), nullptr);
    Card* bottom = cards.Make(1);
    Card* middle = cards.Make(2);
    Card* top = cards.Make(3);
    column.AddCard(bottom);
    column.AddCard(middle);
    column.AddCard(top);

    int x, y;
    column.TopCardPosition(&x, &y);
    // A column fans each card 12 pixels below the last, so the third card sits at 2 + 2 * 12 = 26.
    ASSERT_EQ(wxPoint(x, y), wxPoint(112, 26));
    struct Case {
        int x, y;
        Card* expected;
    };
    // Edges are inclusive: x + CARD_WIDTH still hits the card, one more misses. A point just above
    // the top card falls on the middle card, which it overlaps. Row 2 reaches only the bottom
    // card.
    const Case cases[] = {
        {x, y, top},
        {x + CARD_WIDTH, y + CARD_HEIGHT, top},
        {x + CARD_WIDTH + 1, y + CARD_HEIGHT, nullptr},
        {x + CARD_WIDTH, y + CARD_HEIGHT + 1, nullptr},
        {x - 1, y, nullptr},
        {x, y - 1, middle},
        {x + 20, COLUMN_PLACE.y, bottom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column.CardAt(c.x, c.y), c.expected) << "(" << c.x << ", " << c.y << ")";
}

TEST(CardStackTest, NearnessReachesOneCardSizeAroundTheTopCard)
{
    CardSet cards;
    Column column(COLUMN_PLACE.x, COLUMN_PLACE.y);
    column.AddCard(cards.Make(1));
    column.AddCard(cards.Make(2));
    // The top card of a two-card column is at 2 + 12 = 14.
    const int x = COLUMN_PLACE.x, y = COLUMN_PLACE.y + 12;
    struct Case {
        int dx, dy;
        bool near;
    };
    // Nearness extends a full card width and height to each side of the top card's corner, with
    // both ends inclusive.
    const Case cases[] = {
        {-CARD_WIDTH, -CARD_HEIGHT, true},     {CARD_WIDTH, CARD_HEIGHT, true},
        {-CARD_WIDTH - 1, 0, false},           {0, -CARD_HEIGHT - 1, false},
        {CARD_WIDTH + 1, CARD_HEIGHT, false},  {CARD_WIDTH, CARD_HEIGHT + 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column.IsNear(x + c.dx, y + c.dy), c.near) << "(" << c.dx << ", " << c.dy << ")";
    // The offsets 3 and -4 give 25, the sum of their squares.
    EXPECT_EQ(column.DistanceTo(x + 3, y - 4), 25);

    Column empty(COLUMN_PLACE.x, COLUMN_PLACE.y);
    // An empty column measures from its own place.
    EXPECT_TRUE(empty.IsNear(COLUMN_PLACE.x - CARD_WIDTH, COLUMN_PLACE.y - CARD_HEIGHT));
    EXPECT_EQ(empty.DistanceTo(COLUMN_PLACE.x, COLUMN_PLACE.y), 0);
}

TEST(CardStackTest, WastePileLaysOutTwoRowsOfThirtyTwo)
{
    CardSet cards;
    WastePile waste(WASTE_PLACE.x, WASTE_PLACE.y);
    // From the second card on, each card moves 19 pixels right. The 33rd card starts a second row
    // 23 pixels lower. For example, 32 cards give 31 * 19 = 589, and 34 cards give column 1 and
    // row 1, which is (19, 23).
    std::map<int, wxPoint> expected = {
        {0, WASTE_PLACE},
        {1, WASTE_PLACE},
        {2, WASTE_PLACE + wxPoint(19, 0)},
        {32, WASTE_PLACE + wxPoint(589, 0)},
        {33, WASTE_PLACE + wxPoint(0, 23)},
        {34, WASTE_PLACE + wxPoint(19, 23)},
        {64, WASTE_PLACE + wxPoint(589, 23)},
    };
    for (int count = 0; count <= 64; ++count) {
        if (count > 0)
            waste.AddCard(cards.Make(count % 52 + 1));
        if (!expected.count(count))
            continue;
        int x, y;
        waste.TopCardPosition(&x, &y);
        EXPECT_EQ(wxPoint(x, y), expected[count]) << count << " cards";
    }
}

// Taking from an empty stack must give nullptr, with or without a device context, and must paint
// nothing.
TEST(CardStackTest, TakingFromAnEmptyStackGivesNothingAndDrawsNothing)
{
    Column column(COLUMN_PLACE.x, COLUMN_PLACE.y);
    WastePile waste(WASTE_PLACE.x, WASTE_PLACE.y);
    TestBitmap table(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
    TestBitmap untouched(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
    EXPECT_EQ(column.TakeTopCard(), nullptr);
    EXPECT_EQ(column.TakeTopCard(table.Dc(), 0, 0), nullptr);
    EXPECT_EQ(waste.TakeTopCard(table.Dc(), 0, 0), nullptr);
    EXPECT_EQ(column.CardCount(), 0);
    EXPECT_EQ(waste.CardCount(), 0);
    EXPECT_EQ(FirstDifference(table.Image(), untouched.Image()), wxPoint(-1, -1));
}

TEST_F(TableTest, AddingNoCardChangesNothing)
{
    Column column(COLUMN_PLACE.x, COLUMN_PLACE.y);
    column.AddCard(m_cards.Make(5));
    WastePile waste(WASTE_PLACE.x, WASTE_PLACE.y);
    Pack stock(STOCK_PLACE.x, STOCK_PLACE.y);
    Card* turned = stock.TakeTopCard();
    TestBitmap table(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
    TestBitmap untouched(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());

    // A nullptr card is ignored by every kind of stack, with or without a device context: the
    // count and the top card stay the same, no message is shown and nothing is drawn.
    for (CardStack* stack : std::vector<CardStack*>{&column, &waste, &stock}) {
        int count = stack->CardCount();
        Card* top = stack->TopCard();
        stack->AddCard(nullptr);
        stack->AddCard(table.Dc(), nullptr);
        EXPECT_EQ(stack->CardCount(), count);
        EXPECT_EQ(stack->TopCard(), top);
    }
    EXPECT_TRUE(MessageRecorder::shown.empty());
    EXPECT_EQ(FirstDifference(table.Image(), untouched.Image()), wxPoint(-1, -1));

    // The stock starts full, so returning the one card taken brings it back to MAX_STACK_CARDS.
    stock.AddCard(turned);
    EXPECT_EQ(stock.CardCount(), MAX_STACK_CARDS);
}

// A take repaints what lay under the card: on the table as a fresh draw of the smaller stack would
// show it, and, shifted by the card's place, into a card-sized bitmap for lifting.
TEST_F(TableTest, TakingTheTopCardRepaintsWhatLayUnderIt)
{
    enum Kind { COLUMN, WASTE };
    struct Case {
        Kind kind;
        int count;
    };
    // The waste-pile counts straddle the end of the first row (32, 33, 34) and the end of the
    // second (63, 64).
    const Case cases[] = {{COLUMN, 1}, {COLUMN, 3}, {COLUMN, 12}, {WASTE, 1}, {WASTE, 20},
                          {WASTE, 32}, {WASTE, 33}, {WASTE, 34}, {WASTE, 63}, {WASTE, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.kind == COLUMN ? "column" : "waste pile") << " of " << c.count);
        auto makeStack = [&]() -> std::unique_ptr<CardStack> {
            if (c.kind == COLUMN)
                return std::make_unique<Column>(COLUMN_PLACE.x, COLUMN_PLACE.y);
            return std::make_unique<WastePile>(WASTE_PLACE.x, WASTE_PLACE.y);
        };
        std::vector<Card*> cards;
        for (int i = 0; i < c.count; ++i)
            cards.push_back(m_cards.Make((i * 7) % 52 + 1, i == 0 && c.kind == COLUMN ? FACE_DOWN : FACE_UP));

        std::unique_ptr<CardStack> smaller = makeStack();
        for (int i = 0; i + 1 < c.count; ++i)
            smaller->AddCard(cards[i]);
        TestBitmap fresh(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
        smaller->Redraw(fresh.Dc());
        wxImage expected = fresh.Image();

        // The same Card objects go into two stacks. This works because the stacks only refer to
        // the cards, which m_cards owns.
        std::unique_ptr<CardStack> onTable = makeStack();
        std::unique_ptr<CardStack> lifted = makeStack();
        for (Card* card : cards) {
            onTable->AddCard(card);
            lifted->AddCard(card);
        }
        int x, y;
        lifted->TopCardPosition(&x, &y);

        TestBitmap table(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
        onTable->Redraw(table.Dc());
        // With origin 0, 0 the repaint lands in table coordinates, on the table drawn just before.
        EXPECT_EQ(onTable->TakeTopCard(table.Dc(), 0, 0), cards.back());
        EXPECT_EQ(FirstDifference(table.Image(), expected), wxPoint(-1, -1));

        // The blue fill makes any pixel the lifted repaint leaves unpainted show up against the
        // expected sub-image.
        TestBitmap lift(CARD_WIDTH, CARD_HEIGHT, *wxBLUE);
        // The origin (x, y) shifts the repaint, so the top card's area lands at 0, 0 of the
        // card-sized bitmap.
        EXPECT_EQ(lifted->TakeTopCard(lift.Dc(), x, y), cards.back());
        EXPECT_EQ(FirstDifference(lift.Image(), expected.GetSubImage(wxRect(x, y, CARD_WIDTH, CARD_HEIGHT))),
                  wxPoint(-1, -1));
        EXPECT_EQ(onTable->CardCount(), c.count - 1);
    }
}

TEST_F(TableTest, FannedStacksShowEveryCardAndPilesOnlyTheTop)
{
    Card* cards[3] = {m_cards.Make(40, FACE_DOWN), m_cards.Make(9), m_cards.Make(22)};
    Column column(COLUMN_PLACE.x, COLUMN_PLACE.y);
    Foundation foundation(2, 74);
    for (Card* card : cards) {
        column.AddCard(card);
        foundation.AddCard(card);
    }
    TestBitmap drawn(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
    column.Redraw(drawn.Dc());
    foundation.Redraw(drawn.Dc());
    // An empty foundation must draw the same as an empty place.
    Foundation(54, 2).Redraw(drawn.Dc());

    TestBitmap expected(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
    for (int i = 0; i < 3; ++i)
        cards[i]->Draw(expected.Dc(), COLUMN_PLACE.x, COLUMN_PLACE.y + 12 * i);
    cards[2]->Draw(expected.Dc(), 2, 74);
    Card::DrawEmptySlot(expected.Dc(), 54, 2);
    EXPECT_EQ(FirstDifference(drawn.Image(), expected.Image()), wxPoint(-1, -1));
}

TEST(CardStackTest, NoTableWindowMeansNothingIsDrawn)
{
    // This test has no fixture, so there is no top window and therefore no table to draw on.
    ASSERT_EQ(wxTheApp->GetTopWindow(), nullptr);
    CardSet cards;
    Column column(COLUMN_PLACE.x, COLUMN_PLACE.y);
    column.AddCard(cards.Make(1));
    TestBitmap table(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
    TestBitmap untouched(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
    column.Redraw(table.Dc());
    // Neither a filled nor an empty column may draw anything.
    Column(COLUMN_PLACE.x + 52, COLUMN_PLACE.y).Redraw(table.Dc());
    EXPECT_EQ(FirstDifference(table.Image(), untouched.Image()), wxPoint(-1, -1));
}

// Records what the last card drawn left as the text colour: the suit colour of that card.
class PaintProbe : public wxWindow {
public:
    PaintProbe(wxWindow* parent, CardStack* stack)
        : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 400))
        , m_stack(stack)
    {
        Bind(wxEVT_PAINT, &PaintProbe::OnPaint, this);
    }

    int paints = 0;
    wxColour lastInk;

private:
    // The text colour is set to blue before the redraw, so a change afterwards shows that a card
    // was drawn, and which suit colour came last.
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.SetTextForeground(*wxBLUE);
        m_stack->Redraw(dc);
        lastInk = dc.GetTextForeground();
        ++paints;
    }

    CardStack* m_stack;
};

TEST(CardStackTest, RepaintDrawsOnlyCardsNearTheDamage)
{
    CardSet cards;
    Column column(10, 10);
    // The bottom card is a black club, and the thirteen red hearts above it make the full paint
    // end on a red card.
    column.AddCard(cards.Make(ACE_OF_CLUBS));
    for (int value = ACE_OF_HEARTS; value < ACE_OF_HEARTS + 13; ++value)
        column.AddCard(cards.Make(value));

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Table", wxPoint(0, 0), wxSize(400, 500));
    PaintProbe* probe = new PaintProbe(frame, &column);
    frame->Show();
    PumpEvents();
    ASSERT_GT(probe->paints, 0);
    EXPECT_EQ(probe->lastInk, *wxRED);

    // Only the bottom card's test area of 60 x 200 meets these rows; every later card starts below them.
    probe->paints = 0;
    // Passing false leaves the background unerased. Update makes the paint happen before the
    // check.
    probe->RefreshRect(wxRect(10, 10, 50, 2), false);
    probe->Update();
    PumpEvents();
    ASSERT_GT(probe->paints, 0);
    EXPECT_EQ(probe->lastInk, *wxBLACK);

    // A client DC has no damaged region, so every card is drawn and the last one is the red top
    // card.
    wxClientDC client(probe);
    client.SetTextForeground(*wxBLUE);
    column.Redraw(client);
    EXPECT_EQ(client.GetTextForeground(), *wxRED);

    frame->Destroy();
    PumpEvents();
}

TEST(PackTest, StockStartsInValueOrderFaceDown)
{
    Pack stock(STOCK_PLACE.x, STOCK_PLACE.y);
    ASSERT_EQ(stock.CardCount(), MAX_STACK_CARDS);
    std::vector<Card*> taken = TakeAll(stock);
    ASSERT_EQ(taken.size(), size_t(MAX_STACK_CARDS));
    // Each value appears twice, from 52 down, top first. For example, i = 3 gives value 51: suit
    // 50 / 13 = 3, rank 50 % 13 + 1 = 12.
    for (int i = 0; i < MAX_STACK_CARDS; ++i) {
        int value = 52 - i / 2;
        EXPECT_EQ(taken[i]->GetSuit(), (value - 1) / 13) << "card " << i << " from the top";
        EXPECT_EQ(taken[i]->GetRank(), (value - 1) % 13 + 1) << "card " << i << " from the top";
        EXPECT_EQ(taken[i]->GetFace(), FACE_DOWN);
    }
    EXPECT_EQ(stock.CardCount(), 0);

    // ClearStack brings the same Card objects back rather than new ones, so the top card is the
    // first one taken.
    stock.ClearStack();
    EXPECT_EQ(stock.CardCount(), MAX_STACK_CARDS);
    EXPECT_EQ(stock.TopCard(), taken[0]);
}

TEST(PackTest, ShuffleDrawsTwoNumbersPerCardAndKeepsTheSameCards)
{
    const unsigned seed = 2024;
    for (int taken : {0, 40, 103, 104}) {
        SCOPED_TRACE(testing::Message() << taken << " cards taken");
        int inStock = MAX_STACK_CARDS - taken;
        // The number that comes right after 2 * inStock draws is worked out in advance. Shuffle
        // must use exactly two numbers per card still in the stock, so the next draw after it must
        // equal that number.
        std::srand(seed);
        for (int i = 0; i < 2 * inStock; ++i)
            PatienceRandom();
        int next = PatienceRandom();

        Pack stock(STOCK_PLACE.x, STOCK_PLACE.y);
        std::vector<Card*> before = TakeAll(stock);
        // Every card is turned face up so that the check below proves Shuffle turns them face
        // down.
        for (Card* card : before)
            card->SetFace(FACE_UP);
        stock.ClearStack();
        for (int i = 0; i < taken; ++i)
            stock.TakeTopCard();

        std::srand(seed);
        stock.Shuffle();
        EXPECT_EQ(PatienceRandom(), next);
        EXPECT_EQ(stock.CardCount(), inStock);

        std::vector<Card*> shuffled = TakeAll(stock);
        // The shuffled stock must hold exactly the cards that were not taken, each once.
        EXPECT_EQ(std::multiset<Card*>(shuffled.begin(), shuffled.end()),
                  std::multiset<Card*>(before.begin() + taken, before.end()));
        for (Card* card : shuffled)
            EXPECT_EQ(card->GetFace(), FACE_DOWN);

        // Cards taken before the shuffle keep their slots above the stock.
        stock.ClearStack();
        std::vector<Card*> all = TakeAll(stock);
        EXPECT_EQ(std::vector<Card*>(all.begin(), all.begin() + taken),
                  std::vector<Card*>(before.begin(), before.begin() + taken));
    }
}

// Four cards and a known sequence, worked through by hand: the first pass probes downward and wraps
// from -1 to 3, the second probes upward and wraps from 4 to 0.
TEST(PackTest, ShuffleProbesDownwardThenUpward)
{
    const unsigned seed = 12;
    std::srand(seed);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(PatienceRandom() % 4);
    // The expected order below rests on this exact rand sequence.
    ASSERT_EQ(draws, (std::vector<int>{0, 2, 2, 0, 3, 3, 1, 1})) << "this C library's rand differs";

    Pack stock(STOCK_PLACE.x, STOCK_PLACE.y);
    for (int i = 0; i < 100; ++i)
        stock.TakeTopCard();
    std::vector<Card*> taken = TakeAll(stock);
    // AddCard pushes, so slot[3] ends up on top.
    Card* slot[4] = {taken[3], taken[2], taken[1], taken[0]};
    for (Card* card : slot)
        stock.AddCard(card);

    std::srand(seed);
    stock.Shuffle();
    EXPECT_EQ(TakeAll(stock), (std::vector<Card*>{slot[0], slot[3], slot[1], slot[2]}));
}

// The stock takes back only its most recently taken card. Any other card raises a warning, leaves
// the count unchanged, and is still turned face down.
TEST(PackTest, AddCardPutsBackOnlyTheCardJustTaken)
{
    MessageRecorder::Reset();
    MessageBoxFunction previous = SetPatienceMessageBox(MessageRecorder::Show);

    Pack stock(STOCK_PLACE.x, STOCK_PLACE.y);
    Card* earlier = stock.TakeTopCard();
    Card* latest = stock.TakeTopCard();
    earlier->SetFace(FACE_UP);
    latest->SetFace(FACE_UP);

    stock.AddCard(earlier);
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text, "Pack::AddCard() Undo error");
    EXPECT_EQ(MessageRecorder::shown[0].caption, "Quarrendale: Warning");
    EXPECT_EQ(MessageRecorder::shown[0].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_EQ(MessageRecorder::shown[0].parent, nullptr);
    EXPECT_EQ(stock.CardCount(), MAX_STACK_CARDS - 2);
    EXPECT_EQ(earlier->GetFace(), FACE_DOWN);

    stock.AddCard(latest);
    EXPECT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(stock.CardCount(), MAX_STACK_CARDS - 1);
    EXPECT_EQ(stock.TopCard(), latest);
    EXPECT_EQ(latest->GetFace(), FACE_DOWN);

    // With latest returned, earlier is now the last card taken, so the first add succeeds. The
    // repeat is refused and shows a second warning.
    stock.AddCard(earlier);
    stock.AddCard(earlier);
    EXPECT_EQ(stock.CardCount(), MAX_STACK_CARDS);
    EXPECT_EQ(MessageRecorder::shown.size(), 2u);

    // The message box function swapped in above is put back so later tests get the original.
    SetPatienceMessageBox(previous);
}

class StockDrawingTest : public TableTest {
protected:
    void Draw(TestBitmap& bitmap, Pack& stock)
    {
        // A fixed font makes the count text render the same in every bitmap that is compared.
        bitmap.Dc().SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        stock.Redraw(bitmap.Dc());
    }
    static int InkBesideTheStock(const wxImage& image)
    {
        int ink = 0;
        // The box counted is 35 x 20 pixels to the right of the stock, where the count is drawn.
        for (int y = STOCK_PLACE.y + 35; y < STOCK_PLACE.y + 55; ++y) {
            for (int x = STOCK_PLACE.x + 55; x < STOCK_PLACE.x + 90; ++x)
                ink += PixelAt(image, x, y) != *TableColour();
        }
        return ink;
    }
};

TEST_F(StockDrawingTest, CountIsShownBesideTheStockAndOverwritesALongerOne)
{
    Pack stock(STOCK_PLACE.x, STOCK_PLACE.y);
    for (int i = 0; i < 40; ++i)
        stock.TakeTopCard();
    TestBitmap table(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
    Draw(table, stock);
    wxImage image = table.Image();
    EXPECT_GT(InkBesideTheStock(image), 0);
    // With cards left, the stock shows a back, whose border is white.
    EXPECT_EQ(PixelAt(image, STOCK_PLACE.x + 25, STOCK_PLACE.y + 2), *wxWHITE);

    // Taking 55 more leaves 9 cards. Redrawing over the old picture must match a fresh one, so the
    // longer old count is fully overwritten.
    for (int i = 0; i < 55; ++i)
        stock.TakeTopCard();
    Draw(table, stock);
    TestBitmap fresh(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
    Draw(fresh, stock);
    EXPECT_EQ(FirstDifference(table.Image(), fresh.Image()), wxPoint(-1, -1));
}

TEST_F(StockDrawingTest, TurningTheLastCardShowsTheEmptyPlaceAndTakingItBackShowsABack)
{
    Pack stock(STOCK_PLACE.x, STOCK_PLACE.y);
    for (int i = 0; i < MAX_STACK_CARDS - 1; ++i)
        stock.TakeTopCard();
    TestBitmap table(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
    Draw(table, stock);

    // Taking the last card with a device context turns the stock into an empty place: table colour
    // inside and a black outline.
    Card* last = stock.TakeTopCard(table.Dc(), 0, 0);
    ASSERT_NE(last, nullptr);
    wxImage empty = table.Image();
    EXPECT_EQ(PixelAt(empty, STOCK_PLACE.x + 25, STOCK_PLACE.y + 35), *TableColour());
    EXPECT_EQ(PixelAt(empty, STOCK_PLACE.x + 25, STOCK_PLACE.y), *wxBLACK);

    // Putting the card back repaints a back identical to a fresh draw, and shows no warning
    // because it is the card just taken.
    stock.AddCard(table.Dc(), last);
    TestBitmap fresh(TABLE_WIDTH, TABLE_HEIGHT, *TableColour());
    Draw(fresh, stock);
    EXPECT_EQ(FirstDifference(table.Image(), fresh.Image()), wxPoint(-1, -1));
    wxImage back = table.Image();
    EXPECT_EQ(PixelAt(back, STOCK_PLACE.x + 2, STOCK_PLACE.y + 35), *wxWHITE);
    wxColour panel = PixelAt(back, STOCK_PLACE.x + 25, STOCK_PLACE.y + 35);
    EXPECT_TRUE(panel == *wxRED || panel == *wxBLACK);
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

} // namespace
