// The user's guide: F1 and the about box open it, its links and pictures all exist, and a
// missing guide says where it was looked for.
#include "support/test_support.h"

#include "shell/Unid_Ajuda.h"
#include "shell/Unid_Principal.h"
#include "shell/Unid_Sobre.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace {
QString guideFolder()
{
    // The directory comes from a macro joined to the literal, so the tests read the guide from the
    // source tree.
    return QStringLiteral(APURADOR_SOURCE_DIR "/docs/guia");
}

// A program folder whose "guia" is the guide of the source tree.
void linkGuide(const TestProgramFolder& folder)
{
    // A link rather than a copy keeps the tests on the current guide. QVERIFY in a helper returns
    // only from the helper, so a failed link is recorded but the calling test goes on.
    QVERIFY(QFile::link(guideFolder(), folder.filePath(QStringLiteral("guia"))));
}

// The guide window on the screen, if any.
TForm_Ajuda* shownGuide()
{
    // The guide is opened by the window under test and not handed back, so every top-level widget
    // is searched. The first visible guide is returned, or nullptr when none is on screen.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* guide = qobject_cast<TForm_Ajuda*>(window); guide && guide->isVisible())
            return guide;
    return nullptr;
}

QString chapterShown(const TForm_Ajuda& guide)
{
    // Only the file name is kept, so the assertions do not depend on the temporary folder's path.
    return QFileInfo(guide.MEM_Guia->source().toLocalFile()).fileName();
}
} // namespace

class TestAjuda : public QObject
{
    Q_OBJECT
private slots:
    void f1OpensTheGuideAtTheWindowsChapter();
    void aboutBoxOpensTheGuide();
    void linksMoveBackAndForward();
    void everyLinkAndPictureExists();
    void missingGuideSaysWhereItLooked();
    void picturesFitTheGuideWindow();
};

// F1 opens the guide beside the work: at the index over the main window, at a window's own
// chapter over that window, usable while that window is modal, and still open once it closes.
void TestAjuda::f1OpensTheGuideAtTheWindowsChapter()
{
    TestProgramFolder folder;
    linkGuide(folder);
    TForm_Principal principal(folder.path());
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    QTest::keyClick(&principal, Qt::Key_F1);
    TForm_Ajuda* guide = shownGuide();
    QVERIFY(guide);
    // F1 over the main window opens the index, non-modal, with the missing-guide label hidden.
    QCOMPARE(chapterShown(*guide), QStringLiteral("index.md"));
    QCOMPARE(guide->windowTitle(), QStringLiteral("Guia do Apurador"));
    QVERIFY(guide->LAB_Falta->isHidden());
    QVERIFY(!guide->isModal());

    // Only the object name marks this dialog as the printing window. F1 inside it must reuse the
    // same guide, switch it to impressao.md, and leave the guide clickable while the dialog is
    // application-modal.
    QDialog printing(&principal);
    printing.setObjectName(QStringLiteral("TForm_Impressao"));
    auto* field = new QLineEdit(&printing);
    printing.setWindowModality(Qt::ApplicationModal);
    printing.show();
    QVERIFY(QTest::qWaitForWindowExposed(&printing));
    QTest::keyClick(field, Qt::Key_F1);
    QCOMPARE(shownGuide(), guide);
    QCOMPARE(chapterShown(*guide), QStringLiteral("impressao.md"));
    QVERIFY(QTest::qWaitForWindowExposed(guide));
    QTest::mouseClick(guide->SPB_Indice, Qt::LeftButton);
    QCOMPARE(chapterShown(*guide), QStringLiteral("index.md"));

    // Closing the modal dialog leaves the guide open and parented to the main window, not to the
    // dialog that closed.
    printing.reject();
    QCOMPARE(shownGuide(), guide);
    QCOMPARE(guide->parentWidget(), &principal);
}

void TestAjuda::aboutBoxOpensTheGuide()
{
    TestProgramFolder folder;
    linkGuide(folder);
    TForm_Sobre about(folder.path());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.BIB_Ajuda, Qt::LeftButton);
    TForm_Ajuda* guide = shownGuide();
    QVERIFY(guide);
    QCOMPARE(chapterShown(*guide), QStringLiteral("primeiro-inicio.md"));
}

void TestAjuda::linksMoveBackAndForward()
{
    TestProgramFolder folder;
    linkGuide(folder);
    TForm_Ajuda guide(folder.path());
    // The guide starts at its index. Following a link enables Back, and Back returns to the exact
    // index URL and enables Forward. The Index button returns from any chapter.
    const QUrl index = guide.MEM_Guia->source();
    guide.MEM_Guia->setSource(index.resolved(QUrl(QStringLiteral("dados.md"))));
    QVERIFY(guide.MEM_Guia->toPlainText().contains(QString::fromUtf8("cópia de segurança")));
    QVERIFY(guide.SPB_Voltar->isEnabled());
    guide.SPB_Voltar->click();
    QCOMPARE(guide.MEM_Guia->source(), index);
    QVERIFY(guide.SPB_Avancar->isEnabled());
    guide.SPB_Avancar->click();
    QVERIFY(guide.MEM_Guia->source().toString().endsWith(QStringLiteral("dados.md")));
    guide.SPB_Indice->click();
    QCOMPARE(guide.MEM_Guia->source(), index);
}

void TestAjuda::everyLinkAndPictureExists()
{
    // Markdown links and pictures: [text](target) and ![text](target).
    static const QRegularExpression link(QStringLiteral("\\]\\(([^)\\s]+)\\)"));
    // Each broken target is collected as "chapter: target" rather than failing at once, so one run
    // lists them all.
    QStringList broken;
    int chapters = 0;
    QDirIterator files(guideFolder(), {QStringLiteral("*.md")}, QDir::Files);
    while (files.hasNext()) {
        const QString chapter = files.next();
        ++chapters;
        QFile file(chapter);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        auto matches = link.globalMatch(text);
        while (matches.hasNext()) {
            QString target = matches.next().captured(1);
            // Web links are skipped. An anchor after '#' is cut off, and the rest is resolved
            // against the chapter's own folder.
            if (target.startsWith(QStringLiteral("http")))
                continue;
            target = target.section(QLatin1Char('#'), 0, 0);
            if (!QFileInfo(QFileInfo(chapter).dir().filePath(target)).isFile())
                broken << QFileInfo(chapter).fileName() + QStringLiteral(": ") + target;
        }
    }
    // This guards against a wrong folder: with no chapters found, the broken list would be empty
    // and the test would pass.
    QVERIFY(chapters > 1);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
}

// Pictures of windows wider than the guide's own are shown as wide as its text: no chapter
// scrolls sideways.
void TestAjuda::picturesFitTheGuideWindow()
{
    TestProgramFolder folder;
    linkGuide(folder);
    TForm_Ajuda guide(folder.path());
    guide.show();
    QVERIFY(QTest::qWaitForWindowExposed(&guide));
    const QUrl index = guide.MEM_Guia->source();
    for (const char* chapter : {"index.md", "boloes.md", "resultados.md"}) {
        guide.MEM_Guia->setSource(index.resolved(QUrl(QString::fromLatin1(chapter))));
        // Processing events lets the new chapter lay out before the scroll bar is read. A maximum
        // of 0 means the chapter cannot scroll sideways.
        QApplication::processEvents();
        QVERIFY2(guide.MEM_Guia->horizontalScrollBar()->maximum() == 0, chapter);
    }
}

void TestAjuda::missingGuideSaysWhereItLooked()
{
    TestProgramFolder folder;
    // No guide is linked into this folder. The label must name the exact index path that was
    // looked for, in native separators, and its accessible name must match so screen readers read
    // the same text.
    TForm_Ajuda guide(folder.path());
    QVERIFY(!guide.LAB_Falta->isHidden());
    QVERIFY(guide.LAB_Falta->text().contains(
        QDir::toNativeSeparators(folder.filePath(QStringLiteral("guia/index.md")))));
    QCOMPARE(guide.LAB_Falta->accessibleName(), guide.LAB_Falta->text());
}

QTEST_MAIN(TestAjuda)
#include "tst_ajuda.moc"
