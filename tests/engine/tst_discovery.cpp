#include "discovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Makes each entry in `folder`: a trailing "/" makes a folder, a leading "->"
// a link to nowhere, anything else an empty file.
[[nodiscard]] bool makeEntries(const QString& folder, const QStringList& entries) {
    for (const QString& entry : entries) {
        bool made = false;
        if (entry.endsWith(u'/'))
            made = QDir(folder).mkdir(entry.chopped(1));
        else if (entry.startsWith(u"->"_s))
            made = QFile::link(folder + u"/nowhere"_s, folder + u'/' + entry.mid(2));
        else
            made = QFile(folder + u'/' + entry).open(QIODevice::WriteOnly);
        if (!made)
            return false;
    }
    return true;
}

// Whether the temporary folder's volume folds case, as a Mac's volumes do by
// default: there a name in another case is the same entry.
bool volumeFoldsCase() {
    QTemporaryDir dir;
    return QFile(dir.filePath(u"case"_s)).open(QIODevice::WriteOnly) &&
           QFileInfo::exists(dir.filePath(u"CASE"_s));
}

} // namespace

class DiscoveryTest final : public QObject {
    Q_OBJECT

private slots:
    void premiereVersions_data();
    void premiereVersions();
    void unlistableFolderGivesNothing();
    void packageIsLookedUpOnEveryRead();
};

void DiscoveryTest::premiereVersions_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("versions");

    const QString nfdE = u"e\u0301"_s; // é as e and a combining acute accent
    QTest::newRow("none") << QStringList{u"Safari.app/"_s, u".hidden"_s} << QStringList{};
    QTest::newRow("listed newest first, sorted ascending")
        << QStringList{u"Adobe Premiere Pro 2026/"_s, u"Adobe Premiere Pro 2025/"_s}
        << QStringList{u"Adobe Premiere Pro 2025"_s, u"Adobe Premiere Pro 2026"_s};
    QTest::newRow("every kind of entry counts")
        << QStringList{u"Adobe Premiere Pro 2024"_s, u"->Adobe Premiere Pro 2023"_s,
                       u"Adobe Premiere Pro 2025/"_s}
        << QStringList{u"Adobe Premiere Pro 2023"_s, u"Adobe Premiere Pro 2024"_s,
                       u"Adobe Premiere Pro 2025"_s};
    QTest::newRow("prefix is exact and case-sensitive")
        << QStringList{u"Adobe Premiere Pro 20/"_s,    u"adobe premiere pro 2025/"_s,
                       u"Adobe Premiere Pro/"_s,       u"Adobe Premiere Pro 19/"_s,
                       u" Adobe Premiere Pro 2025/"_s, u"Adobe Premiere Rush 2025/"_s}
        << QStringList{u"Adobe Premiere Pro 20"_s};
    QTest::newRow("a name before the longer names it begins")
        << QStringList{u"Adobe Premiere Pro 2025 (Beta)/"_s, u"Adobe Premiere Pro 2025/"_s}
        << QStringList{u"Adobe Premiere Pro 2025"_s, u"Adobe Premiere Pro 2025 (Beta)"_s};
    QTest::newRow("code points, not UTF-16 units")
        << QStringList{u"Adobe Premiere Pro 20\U0001F3AC/"_s, u"Adobe Premiere Pro 20\uFF5E/"_s}
        << QStringList{u"Adobe Premiere Pro 20\uFF5E"_s, u"Adobe Premiere Pro 20\U0001F3AC"_s};
    QTest::newRow("ASCII in byte order, capitals first")
        << QStringList{u"Adobe Premiere Pro 20b/"_s, u"Adobe Premiere Pro 20B/"_s,
                       u"Adobe Premiere Pro 20_/"_s}
        << QStringList{u"Adobe Premiere Pro 20B"_s, u"Adobe Premiere Pro 20_"_s,
                       u"Adobe Premiere Pro 20b"_s};
    QTest::newRow("decomposed accents sort as composed ones")
        << QStringList{u"Adobe Premiere Pro 20"_s + nfdE + u'/', u"Adobe Premiere Pro 20f/"_s}
        << QStringList{u"Adobe Premiere Pro 20f"_s, u"Adobe Premiere Pro 20"_s + nfdE};
}

void DiscoveryTest::premiereVersions() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, versions);

    QStringList folded;
    for (const QString& entry : entries)
        folded << entry.toCaseFolded();
    folded.removeDuplicates();
    if (folded.size() < entries.size() && volumeFoldsCase())
        QSKIP("This volume folds case: names that differ only in case are one entry here");

    QTemporaryDir applications;
    QVERIFY(makeEntries(applications.path(), entries));
    QCOMPARE(::premiereVersions(applications.path()), versions);
}

void DiscoveryTest::unlistableFolderGivesNothing() {
    QTemporaryDir dir;
    QCOMPARE(::premiereVersions(dir.filePath(u"no such folder"_s)), QStringList{});
    const QString file = dir.filePath(u"Adobe Premiere Pro 2025"_s);
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    QCOMPARE(::premiereVersions(file), QStringList{});
}

void DiscoveryTest::packageIsLookedUpOnEveryRead() {
    QTemporaryDir resources;
    const QString package = QDir(resources.path()).absoluteFilePath(u"Korvane.ccx"_s);
    QCOMPARE(packagePath(resources.path()), std::nullopt);

    QVERIFY(makeEntries(resources.path(), {u"Korvane.zip"_s}));
    QCOMPARE(packagePath(resources.path()), std::nullopt);
    // The name in another case is another file, where the volume tells case apart.
    if (!volumeFoldsCase()) {
        QVERIFY(makeEntries(resources.path(), {u"korvane.ccx"_s}));
        QCOMPARE(packagePath(resources.path()), std::nullopt);
    }

    QVERIFY(makeEntries(resources.path(), {u"Korvane.ccx"_s}));
    QCOMPARE(packagePath(resources.path()), package);

    QVERIFY(QFile::remove(package));
    QCOMPARE(packagePath(resources.path()), std::nullopt);
    QCOMPARE(packagePath(QString()), std::nullopt);
}

QTEST_GUILESS_MAIN(DiscoveryTest)
#include "tst_discovery.moc"
