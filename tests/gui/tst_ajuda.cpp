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
    return QStringLiteral(APURADOR_SOURCE_DIR "/docs/guia");
}

// A program folder whose "guia" is the guide of the source tree.
void linkGuide(const TestProgramFolder& folder)
{
    QVERIFY(QFile::link(guideFolder(), folder.filePath(QStringLiteral("guia"))));
}

// Runs `open`, which shows the guide modally, and hands the guide window to `check` while
// it is open.
void withGuideWindow(const std::function<void()>& open,
                     const std::function<void(TForm_Ajuda&)>& check)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TForm_Ajuda*>(QApplication::activeModalWidget());
        QVERIFY(window);
        seen = true;
        check(*window);
        window->reject();
    });
    open();
    QVERIFY(seen);
}
} // namespace

class TestAjuda : public QObject
{
    Q_OBJECT
private slots:
    void f1OpensTheGuideOnItsIndex();
    void aboutBoxOpensTheGuide();
    void linksMoveBackAndForward();
    void everyLinkAndPictureExists();
    void missingGuideSaysWhereItLooked();
    void picturesFitTheGuideWindow();
};

void TestAjuda::f1OpensTheGuideOnItsIndex()
{
    TestProgramFolder folder;
    linkGuide(folder);
    TForm_Principal principal(folder.path());
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    withGuideWindow([&] { QTest::keyClick(&principal, Qt::Key_F1); },
                    [&](TForm_Ajuda& guide) {
                        QCOMPARE(QFileInfo(guide.MEM_Guia->source().toLocalFile()).fileName(),
                                 QStringLiteral("index.md"));
                        QCOMPARE(guide.windowTitle(), QStringLiteral("Guia do Apurador"));
                        QVERIFY(guide.LAB_Falta->isHidden());
                    });
}

void TestAjuda::aboutBoxOpensTheGuide()
{
    TestProgramFolder folder;
    linkGuide(folder);
    TForm_Sobre about(folder.path());
    withGuideWindow([&] { about.BIB_Ajuda->click(); },
                    [&](TForm_Ajuda& guide) { QVERIFY(!guide.MEM_Guia->source().isEmpty()); });
}

void TestAjuda::linksMoveBackAndForward()
{
    TestProgramFolder folder;
    linkGuide(folder);
    TForm_Ajuda guide(folder.path());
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
            if (target.startsWith(QStringLiteral("http")))
                continue;
            target = target.section(QLatin1Char('#'), 0, 0);
            if (!QFileInfo(QFileInfo(chapter).dir().filePath(target)).isFile())
                broken << QFileInfo(chapter).fileName() + QStringLiteral(": ") + target;
        }
    }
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
        QApplication::processEvents();
        QVERIFY2(guide.MEM_Guia->horizontalScrollBar()->maximum() == 0, chapter);
    }
}

void TestAjuda::missingGuideSaysWhereItLooked()
{
    TestProgramFolder folder;
    TForm_Ajuda guide(folder.path());
    QVERIFY(!guide.LAB_Falta->isHidden());
    QVERIFY(guide.LAB_Falta->text().contains(
        QDir::toNativeSeparators(folder.filePath(QStringLiteral("guia/index.md")))));
    QCOMPARE(guide.LAB_Falta->accessibleName(), guide.LAB_Falta->text());
}

QTEST_MAIN(TestAjuda)
#include "tst_ajuda.moc"
