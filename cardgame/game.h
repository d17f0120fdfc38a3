// One patience game: the twenty stacks, the move log, the lifted card and the player's statistics.
#pragma once

class Card;
class CardStack;
class Column;
class Foundation;
class Pack;
class WastePile;
class wxBitmap;
class wxDC;

const int MAX_MOVES = 800;
const int FOUNDATION_COUNT = 8;
const int COLUMN_COUNT = 10;
const int STACK_COUNT = 2 + FOUNDATION_COUNT + COLUMN_COUNT;
const int DEAL_ROWS = 4;
const int DEAL_SHUFFLES = 5;

const int STOCK_X = 2;
const int STOCK_Y = 290;
const int WASTE_X = 2;
const int WASTE_Y = 362;
const int FOUNDATION_X = 2;
const int FOUNDATION_Y = 2;
const int FOUNDATION_DX = 52;
const int FOUNDATION_DY = 72;
const int COLUMN_X = 112;
const int COLUMN_Y = 2;
const int COLUMN_DX = 52;
const int SCORE_PANEL_DX = 495; // from the stock's top card
// The panel's values stand right of this text's width.
const char* const SCORE_COLUMN_TEXT = "Average score:m_x";

// Within this squared distance of the drop point every stack that passes the nearness test lies.
const int DROP_SEARCH_DISTANCE = 120 * 120;

struct MoveEntry {
    CardStack* src;
    CardStack* dest;
};

class Game {
public:
    Game(int wins, int games, int score);
    virtual ~Game();

    void SetPlayerStats(int wins, int games, int score);
    void Deal();
    void DoMove(wxDC& dc, CardStack* src, CardStack* dest);
    void Undo(wxDC& dc);
    void Redo(wxDC& dc);
    void ShowScore(wxDC& dc);
    void Redraw(wxDC& dc);

    int GetTotalScore() const { return CappedSum(m_scoreTotal, CountedScore()); }
    int GetGamesPlayed() const { return m_gamesPlayed; }
    int GetGamesWon() const { return m_gamesWon; }
    bool IsInPlay() const { return m_playing; }

    // Total over games to the nearest whole number, halves up; 0 when no game was played. In 64
    // bits, for a stored total may be as large as an int holds.
    static long long AverageScore(long long total, int games);

    // Card play.
    CardStack* FindStack(int x, int y);
    void PickUpCard(wxDC& dc, int x, int y);
    void DragCard(wxDC& dc, int x, int y);
    bool CanDropOn(int x, int y, CardStack* stack, Card* card);
    void ReleaseCard(wxDC& dc, int x, int y);
    // Puts a lifted card back where it came from, as a release that finds no other stack does.
    void PutBackCard(wxDC& dc);
    void AutoMove(wxDC& dc, int x, int y);
    bool HasWon();
    bool CanMoveFrom(int x, int y);

    Pack* GetStock() const { return m_stock; }
    WastePile* GetWastePile() const { return m_wastePile; }
    Foundation* GetFoundation(int i) const { return m_foundationStacks[i]; }
    Column* GetColumn(int i) const { return m_columnStacks[i]; }
    int GetLogPosition() const { return m_logPos; }
    int GetLogEnd() const { return m_logEnd; }
    Card* GetDragCard() const { return m_dragCard; }

private:
    // In the order every search looks at them: stock, waste pile, foundations, columns.
    CardStack* StackInOrder(int i) const;
    // The score of the table counts towards the total only while its game is in play: a won game
    // has already banked it.
    int CountedScore() const { return m_playing ? m_scoreCurrent : 0; }
    // A stored record may hold any numbers its check accepts: a count or total that reaches the
    // largest int stays there rather than wrap round.
    static int CappedSum(int value, int added);
    // Banks the score of the game in play, if any; no game is in play afterwards.
    void EndGameInPlay();
    // The cards on the foundations, with one lifted from a foundation and not yet put down.
    int FoundationCardCount() const;
    // At the scale of the window that dc draws on.
    void MakeDragImages(wxDC& dc);
    // Puts back the table under the lifted card's picture; nothing is lifted afterwards, and the
    // caller places the card.
    void EmptyHand(wxDC& dc);
    // The lifted card's picture where it stands, over a table just drawn.
    void DrawHand(wxDC& dc);
    void TurnStock(wxDC& dc);
    CardStack* AutoMoveDestination(CardStack* source, Card* card);
    // The first foundation, then the first column holding cards, that takes the card from another stack.
    CardStack* BuildingDestination(CardStack* source, Card* card);

    bool m_playing;
    MoveEntry m_log[MAX_MOVES];
    int m_logPos;
    int m_logEnd;
    Pack* m_stock;
    WastePile* m_wastePile;
    Column* m_columnStacks[COLUMN_COUNT];
    Foundation* m_foundationStacks[FOUNDATION_COUNT];
    CardStack* m_dragSource;
    Card* m_dragCard;
    int m_dragX, m_dragY;
    int m_grabX, m_grabY;
    wxBitmap* m_behindImage;
    wxBitmap* m_dragImage;
    wxBitmap* m_scratchImage; // lets a copy within the behind image read all before it writes
    int m_gamesPlayed;
    int m_gamesWon;
    int m_scoreTotal;
    int m_scoreCurrent;
};
