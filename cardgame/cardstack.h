// The places cards lie on: stock, waste pile, foundations and columns.
#pragma once

class Card;
class wxDC;

const int MAX_STACK_CARDS = 104;

class CardStack {
public:
    CardStack(int x, int y, int dx, int dy);
    virtual ~CardStack();

    virtual void ClearStack();
    virtual void Redraw(wxDC& dc);
    virtual Card* CardAt(int x, int y);
    virtual void CardPosition(Card* card, int* x, int* y);
    virtual void TopCardPosition(int* x, int* y);
    virtual bool Holds(Card* card);
    // Takes the top card off and repaints what lay under it, shifted by (-xOffset, -yOffset).
    virtual Card* TakeTopCard(wxDC& dc, int xOffset, int yOffset);
    virtual bool AcceptsCard(Card* card);
    virtual void AddCard(Card* card);
    virtual void AddCard(wxDC& dc, Card* card);

    Card* TopCard();
    Card* TakeTopCard();
    int DistanceTo(int x, int y);
    bool IsNear(int x, int y);
    int CardCount() const { return m_topIndex + 1; }
    // The card in a slot, 0 at the bottom; the slots below CardCount() hold the stack's cards.
    Card* CardInSlot(int slot) const { return m_cards[slot]; }

protected:
    int m_x, m_y;
    int m_dx, m_dy;
    Card* m_cards[MAX_STACK_CARDS];
    int m_topIndex;
};

// The stock: owns all 104 cards.
class Pack : public CardStack {
public:
    Pack(int x, int y);
    ~Pack() override;

    void ClearStack() override;
    void Redraw(wxDC& dc) override;
    void AddCard(Card* card) override;
    void AddCard(wxDC& dc, Card* card) override;
    void Shuffle();
};

class WastePile : public CardStack {
public:
    WastePile(int x, int y);
    ~WastePile() override;

    void Redraw(wxDC& dc) override;
    void TopCardPosition(int* x, int* y) override;
    Card* TakeTopCard(wxDC& dc, int xOffset, int yOffset) override;
    using CardStack::TakeTopCard;
};

class Foundation : public CardStack {
public:
    Foundation(int x, int y);
    ~Foundation() override;

    bool AcceptsCard(Card* card) override;
};

class Column : public CardStack {
public:
    Column(int x, int y);
    ~Column() override;

    bool AcceptsCard(Card* card) override;
};
