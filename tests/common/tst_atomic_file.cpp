// The one way the program writes a file: a write that fails, also one the disk takes only in
// part, leaves the previous file whole, no temporary file beside it, and a message that names
// the file and the cause.
#include "common/atomic_file.h"
#include "support/full_disk.h"
#include "support/test_support.h"

#include <QDir>
#include <QTest>

Q_DECLARE_METATYPE(FullDisk::Kind)

class TestAtomicFile : public QObject
{
    Q_OBJECT
private slots:
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void completeWriteTakesTheName();
};

void TestAtomicFile::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<FullDisk::Kind>("kind");
    QTest::addColumn<qint64>("roomLeft");
    QTest::addColumn<QString>("cause");
    QTest::newRow("no room left") << FullDisk::Kind::FileSystem << qint64(0) << "disco cheio";
    QTest::newRow("a few KB left, the write fits in part")
        << FullDisk::Kind::FileSystem << qint64(12 * 1024) << "disco cheio";
    QTest::newRow("file size limit")
        << FullDisk::Kind::FileSizeLimit << qint64(12 * 1024) << "arquivo maior que o permitido";
    QTest::newRow("read-only folder")
        << FullDisk::Kind::ReadOnlyFolder << qint64(0) << QString::fromUtf8("permissão negada");
}

void TestAtomicFile::failedWriteKeepsTheOldFile()
{
    QFETCH(FullDisk::Kind, kind);
    QFETCH(qint64, roomLeft);
    QFETCH(QString, cause);
    FullDisk disk(kind);
    if (!disk.isAvailable())
        QSKIP("no small file system can be mounted here");
    const QString path = disk.filePath(QStringLiteral("relatorio.txt"));
    writeFileBytes(path, "antigo");

    disk.fill(roomLeft);
    AtomicFile file(path);
    // Written in pieces, as a PDF writer does, more than the room left.
    const QByteArray piece(5000, 'n');
    if (file.open())
        for (int i = 0; i < 16; ++i)
            file.write(piece);
    const bool committed = file.commit();
    disk.release();

    QVERIFY(!committed);
    QVERIFY2(file.error().startsWith(QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": "
                                                       "%2 (")
                                         .arg(path, cause)),
             qPrintable(file.error()));
    QCOMPARE(readFileBytes(path), QByteArray("antigo"));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("relatorio.txt")});
}

void TestAtomicFile::completeWriteTakesTheName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.txt"));
    writeFileBytes(path, "antigo");
    QString error;
    QVERIFY(AtomicFile::save(path, QByteArray(100000, 'n'), &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(readFileBytes(path), QByteArray(100000, 'n'));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("relatorio.txt")});
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomic_file.moc"
