#pragma once
#include <QDate>
#include <QString>

#include <array>
#include <optional>

class TForm_Dados;

// One stored draw of TAB_100 as the results windows show it.
struct ResultDraw
{
    int contest = 0;
    int drawCode = 0;
    QDate date;
    std::array<int, 6> numbers{};
};

// The draw code of a lottery's rows that stands for the whole contest: 1 for Dupla Sena, 60 for
// Mega-Sena (the first and last contest of a lottery are read from these rows).
int contestDrawCode(int lottery);
// The first (MIN) or last (MAX) contest of a lottery; 0 when it has none. Empty after a failure,
// which the error box has shown.
std::optional<int> readFirstContest(TForm_Dados& dados, int lottery);
std::optional<int> readLastContest(TForm_Dados& dados, int lottery);
// The row of (contest, draw code); empty when it does not exist or the query failed (shown in
// the error box, and SQQ_Res's lastError() then says so).
std::optional<ResultDraw> readDraw(TForm_Dados& dados, int contest, int drawCode);

// How the results matrix moves through the stored draws of the current lottery (kept in the
// browser state with its first and last contest): the current contest C and draw S, the draw
// choice of the radio buttons, and the go-to step that falls back to the first contest when a
// movement asks for a draw that does not exist. Messages go through the message service.
class ResultsNavigator
{
public:
    explicit ResultsNavigator(TForm_Dados& dados) : m_dados(dados) {}

    enum class DrawChoice
    {
        Ambos,
        Sorteio1,
        Sorteio2
    };
    enum class Deletion
    {
        NotLast,
        Declined,
        Deleted,
        Failed
    };

    int contest() const { return m_contest; }
    int draw() const { return m_draw; }
    DrawChoice choice() const { return m_choice; }
    // The draw shown by the last go-to step; empty when (C, S) does not exist.
    const std::optional<ResultDraw>& shown() const { return m_shown; }

    // Selects the lottery (26 or 60) with "Ambos", reads its bounds and refreshes; false
    // without results or after a failed read (whose message alone was shown).
    bool changeLottery(int lottery);
    // Reads the first and last contest of the current lottery into the browser state (none
    // after a failed read, false) and puts S back on the draw of the choice.
    bool readBounds();
    // With results: C = first contest and the go-to step; true. Without: the warning; false.
    bool refreshBounds();

    void primeiro();
    void anterior();
    void seguinte();
    void ultimo();
    // Typed into the contest or draw edit; an empty text changes nothing.
    void typeContest(const QString& text);
    void typeDraw(const QString& text);
    // "Sorteio 1" and "Sorteio 2" move to their draw; "Ambos" only frees the draw edit.
    void choose(DrawChoice choice);

    // Deletes the contest typed in the contest edit when it is the last one stored, after the
    // question, and reports the rows deleted; then reads the bounds and refreshes.
    Deletion excluirUltimo(const QString& contestText);

private:
    bool isMegaSena() const;
    // 60 for Mega-Sena; for Dupla Sena 2 with "Sorteio 2", else 1.
    int choiceDraw() const;
    // Dupla Sena: 1 with "Ambos", 2 with one draw chosen.
    int drawStep() const;
    void goTo();

    TForm_Dados& m_dados;
    int m_contest = 0;
    int m_draw = 1;
    DrawChoice m_choice = DrawChoice::Ambos;
    std::optional<ResultDraw> m_shown;
};
