// The game: dealing, the move log with undo and redo, the score panel and redrawing the table.
#include "game.h"

#include "card.h"
#include "cardstack.h"
#include "messagebox.h"
#include "tablecolours.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include <climits>
#include <cstdlib>
#include <ctime>

static const char* const SCORE_LABELS[] = {"Score:", "Games played:", "Games won:", "Average score:"};
// The most digits a value of the panel has: an int's, and the average of an int total with a
// game's score added.
static const int SCORE_VALUE_DIGITS = 10;
static const char* const DEBUG_CAPTION = "Debug message";

// An image of a card's size with a pixel for each of the window's: on a desktop scaled 2x, one of
// the window's logical size would bring back what passes through it at half the resolution.
static wxBitmap* CardSizedImage(double scale)
{
    wxBitmap* image = new wxBitmap();
    image->CreateScaled(CARD_WIDTH, CARD_HEIGHT, wxBITMAP_SCREEN_DEPTH, scale);
    return image;
}

Game::Game(int wins, int games, int score)
    : m_playing(false)
    , m_log()
    , m_logPos(0)
    , m_logEnd(0)
    , m_stock(nullptr)
    , m_wastePile(nullptr)
    , m_columnStacks()
    , m_foundationStacks()
    , m_dragSource(nullptr)
    , m_dragCard(nullptr)
    , m_dragX(0)
    , m_dragY(0)
    , m_grabX(0)
    , m_grabY(0)
    , m_behindImage(nullptr)
    , m_dragImage(nullptr)
    , m_scratchImage(nullptr)
    , m_gamesPlayed(0)
    , m_gamesWon(0)
    , m_scoreTotal(0)
    , m_scoreCurrent(0)
{
    m_stock = new Pack(STOCK_X, STOCK_Y);
    std::srand(unsigned(std::time(nullptr)));
    for (int i = 0; i < DEAL_SHUFFLES; ++i)
        m_stock->Shuffle();

    m_wastePile = new WastePile(WASTE_X, WASTE_Y);
    for (int i = 0; i < FOUNDATION_COUNT; ++i)
        m_foundationStacks[i] = new Foundation(FOUNDATION_X + FOUNDATION_DX * (i / 4), FOUNDATION_Y + FOUNDATION_DY * (i % 4));
    for (int i = 0; i < COLUMN_COUNT; ++i)
        m_columnStacks[i] = new Column(COLUMN_X + COLUMN_DX * i, COLUMN_Y);

    Deal();

    m_dragSource = nullptr;
    m_dragCard = nullptr;
    SetPlayerStats(wins, games, score);
}

Game::~Game()
{
    delete m_stock;
    delete m_wastePile;
    for (Foundation* foundation : m_foundationStacks)
        delete foundation;
    for (Column* column : m_columnStacks)
        delete column;
    delete m_behindImage;
    delete m_dragImage;
    delete m_scratchImage;
}

void Game::SetPlayerStats(int wins, int games, int score)
{
    m_gamesWon = wins;
    m_gamesPlayed = games;
    m_scoreTotal = score;
    m_scoreCurrent = 0;
}

CardStack* Game::StackInOrder(int i) const
{
    if (i == 0)
        return m_stock;
    if (i == 1)
        return m_wastePile;
    if (i < 2 + FOUNDATION_COUNT)
        return m_foundationStacks[i - 2];
    return m_columnStacks[i - 2 - FOUNDATION_COUNT];
}

void Game::Deal()
{
    m_logPos = 0;
    m_logEnd = 0;

    m_stock->ClearStack();
    for (int i = 0; i < DEAL_SHUFFLES; ++i)
        m_stock->Shuffle();
    m_wastePile->ClearStack();
    for (Column* column : m_columnStacks)
        column->ClearStack();
    for (Foundation* foundation : m_foundationStacks)
        foundation->ClearStack();

    for (Column* column : m_columnStacks) {
        for (int row = 0; row < DEAL_ROWS; ++row) {
            Card* card = m_stock->TakeTopCard();
            card->SetFace(FACE_UP);
            column->AddCard(card);
        }
    }

    EndGameInPlay();
}

void Game::EndGameInPlay()
{
    if (m_playing)
        m_scoreTotal = CappedSum(m_scoreTotal, m_scoreCurrent);
    m_scoreCurrent = 0;
    m_playing = false;
}

void Game::DoMove(wxDC& dc, CardStack* src, CardStack* dest)
{
    if (m_logPos >= MAX_MOVES) {
        PatienceMessageBox("Game::DoMove() Undo buffer full", DEBUG_CAPTION, wxOK | wxICON_EXCLAMATION);
    } else {
        if (src == dest)
            PatienceMessageBox("Game::DoMove() src == dest", DEBUG_CAPTION, wxOK | wxICON_EXCLAMATION);
        m_log[m_logPos] = MoveEntry{src, dest};
        ++m_logPos;
        m_logEnd = m_logPos;
    }

    if (!m_playing) {
        m_playing = true;
        m_gamesPlayed = CappedSum(m_gamesPlayed, 1);
    }
    ShowScore(dc);
}

void Game::Undo(wxDC& dc)
{
    if (m_logPos == 0)
        return;
    --m_logPos;
    const MoveEntry& entry = m_log[m_logPos];
    // After a full log went unrecorded moves, the table may no longer hold what the entry moved.
    if (!entry.dest->TopCard())
        return;

    Card* card = entry.dest->TakeTopCard(dc, 0, 0);
    const int before = entry.src->CardCount();
    entry.src->AddCard(dc, card);
    if (entry.src->CardCount() == before) {
        // The stock refused a card it did not give last; the card must not drop off the table.
        card->SetFace(FACE_UP);
        entry.dest->AddCard(dc, card);
    }
    ShowScore(dc);
}

void Game::Redo(wxDC& dc)
{
    if (m_logEnd <= m_logPos)
        return;
    const MoveEntry& entry = m_log[m_logPos];
    ++m_logPos;
    if (!entry.src->TopCard())
        return;

    Card* card = entry.src->TakeTopCard(dc, 0, 0);
    if (entry.src == m_stock) {
        m_stock->Redraw(dc);
        card->SetFace(FACE_UP);
    }
    entry.dest->AddCard(dc, card);
    ShowScore(dc);
}

long long Game::AverageScore(long long total, int games)
{
    if (games <= 0)
        return 0;
    return (2 * total + games) / (2 * static_cast<long long>(games));
}

int Game::CappedSum(int value, int added)
{
    const long long sum = static_cast<long long>(value) + added;
    return sum > INT_MAX ? INT_MAX : int(sum);
}

// The width of a minus sign and as many of the font's widest digit as a value can have.
static wxCoord WidestValueWidth(wxDC& dc)
{
    char widest = '0';
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (dc.GetTextExtent(wxString(digit)).x > dc.GetTextExtent(wxString(widest)).x)
            widest = digit;
    }
    return dc.GetTextExtent("-" + wxString(widest, SCORE_VALUE_DIGITS)).x;
}

void Game::ShowScore(wxDC& dc)
{
    dc.SetTextBackground(*TableColour());
    dc.SetTextForeground(*TextColour());
    dc.SetBrush(*TableBrush());
    dc.SetPen(*wxThePenList->FindOrCreatePen(*TableColour(), 1, wxPENSTYLE_SOLID));
    // Smoothed text drawn again over itself would grow darker at every move.
    dc.SetBackgroundMode(wxSOLID);

    m_scoreCurrent = FoundationCardCount();

    int px, py;
    m_stock->TopCardPosition(&px, &py);
    px += SCORE_PANEL_DX;

    wxCoord w, h;
    dc.GetTextExtent(SCORE_COLUMN_TEXT, &w, &h);
    // A narrower value must not leave part of the one drawn before it.
    dc.DrawRectangle(px + w, py, WidestValueWidth(dc), 4 * h);

    const long long values[] = {m_scoreCurrent, m_gamesPlayed, m_gamesWon,
                                AverageScore(static_cast<long long>(m_scoreTotal) + CountedScore(), m_gamesPlayed)};
    for (int k = 0; k < 4; ++k) {
        dc.DrawText(SCORE_LABELS[k], px, py + k * h);
        dc.DrawText(wxString::Format("%lld", values[k]), px + w, py + k * h);
    }
}

int Game::FoundationCardCount() const
{
    int count = 0;
    for (Foundation* foundation : m_foundationStacks)
        count += foundation->CardCount() + (foundation == m_dragSource ? 1 : 0);
    return count;
}

void Game::Redraw(wxDC& dc)
{
    for (int i = 0; i < STACK_COUNT; ++i)
        StackInOrder(i)->Redraw(dc);
    ShowScore(dc);
    MakeDragImages(dc);
    // The card in the hand stays under the pointer; the table under it, as a repaint has just drawn
    // it, is what the image behind the card already holds.
    DrawHand(dc);
}

void Game::MakeDragImages(wxDC& dc)
{
    if (m_behindImage)
        return;
    const double scale = dc.GetContentScaleFactor();
    m_behindImage = CardSizedImage(scale);
    m_dragImage = CardSizedImage(scale);
    m_scratchImage = CardSizedImage(scale);

    wxMemoryDC memory;
    memory.SelectObject(*m_dragImage);
    memory.SetPen(*wxTRANSPARENT_PEN);
    memory.SetBrush(*TableBrush());
    memory.DrawRectangle(0, 0, CARD_WIDTH, CARD_HEIGHT);
    memory.SelectObject(*m_behindImage);
    memory.DrawRectangle(0, 0, CARD_WIDTH, CARD_HEIGHT);
    memory.SelectObject(wxNullBitmap);
}
