// Times the recognition of different cards of both scripts, mixed as a user hands them over, through
// PLRegController with automatic language and Quillant from a fresh start (no OCR application
// running, no engine loaded), with one OCR application per core and with one. The anchors are
// `tesseract -l eng+jpn` commands reading the same images from lists (one thread each, as Quillant
// reads): one command, and as many at once as there are OCR applications, each with its share.
// Prints the times, their ratios to the anchors, the e-mail addresses read right per script, the
// OCR applications' processor seconds per card, each one's peak resident size added up and the
// peak of their proportional set sizes added up (shared memory counted once), and the load average.
//
//   bench_ocr [--cards FOLDER] [count]
//
// With --cards, the cards are the scanner card PDFs of FOLDER that have a truth file NAME.json
// beside them ("script" latin or japanese, "fields"/"email"), the first `count` of them (all
// unless given) in their order. Without it, or when the folder holds none, `count` cards (24
// unless given) are drawn as the tests draw them, every other one Japanese, every fourth turned.
#include "app/images/OcrApplicationLink.h"
#include "app/images/PLRegController.h"
#include "app/images/RecognitionImages.h"
#include "app/images/SeparationLibrary.h"
#include "bench/support/OcrProcessWatch.h"
#include "tests/support/cards/SyntheticCard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The language the user leaves as it comes.
constexpr int kAutomatic = 11;

struct Cards {
    QList<QImage> images;
    QStringList mails;   // the address printed on each card
    QList<bool> latin;   // the card's script: Latin, else Japanese
};

class HeldImages : public RecognitionImages {
public:
    QString databaseFolder() const override { return QStringLiteral("/db"); }
    int checkPDF(const QString&) override { return kCardPdf; }
    int acquireCardImages(const QString& frontPath, const QString&, CardBitmap* front, CardBitmap*) override
    {
        *front = {cards.at(frontPath.section(u'/', -1).section(u'_', 0, 0).toInt()), {0, 300, 300, 1}};
        return 0;
    }
    bool rotateBitmap(CardBitmap*, int) override { return false; }
    int rotatePDFPage(const QString&, int, int) override { return 0; }
    QList<QImage> cards;
};

class Card : public CardRecord {
public:
    explicit Card(int index) { values.insert(QStringLiteral("face_Image_File"), QStringLiteral("%1_N1.pdf").arg(index)); }
    QVariant valueForKey(const QString& key) const override { return values.value(key); }
    void setValueForKey(const QString& key, const QVariant& value) override { values.insert(key, value); }
    QVariantMap values;
};

void drawCards(Cards& cards, int count)
{
    for (int i = 0; i < count; ++i) {
        const bool latin = i % 2 == 0;
        const QImage card = latin ? englishCard(i / 2) : japaneseCard();
        cards.images << (i % 4 == 3 ? turnedClockwise(card) : card);
        // The drawn English cards differ in their person; their company's domain is what they share.
        cards.mails << (latin ? QStringLiteral("@acme-widgets.com") : QStringLiteral("taro.yamada@yamada-shoji.co.jp"));
        cards.latin << latin;
    }
}

// The scanner's JPEG of a one-page card PDF.
QImage scannedImage(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    const qsizetype start = data.indexOf("\xff\xd8\xff");
    const qsizetype end = start < 0 ? -1 : data.indexOf("endstream", start);
    return end < 0 ? QImage() : QImage::fromData(data.mid(start, end - start).trimmed(), "JPEG");
}

void loadScannedCards(const QString& folder, int count, Cards& cards)
{
    const QDir dir(folder);
    const QStringList truths = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : truths) {
        if (count > 0 && cards.images.size() >= count)
            break;
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject truth = QJsonDocument::fromJson(file.readAll()).object();
        const QString script = truth.value(u"script").toString();
        const QImage image = scannedImage(dir.filePath(truth.value(u"file").toString()));
        if ((script != u"latin" && script != u"japanese") || image.isNull())
            continue;
        cards.images << image;
        cards.mails << truth.value(u"fields").toObject().value(u"email").toString();
        cards.latin << (script == u"latin");
    }
}

double loadAverage()
{
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The cards read by `workers` OCR applications started for them, none running before.
double recognise(PLRegController& reg, const Cards& set, int workers)
{
    const int count = int(set.images.size());
    QuitOCRApplication();
    setOcrWorkerCount(workers);
    std::vector<Card> cards;
    for (int i = 0; i < count; ++i)
        cards.emplace_back(i);
    QList<CardRecord*> list;
    for (Card& c : cards)
        list << &c;
    OcrProcessWatch watch;
    QElapsedTimer timer;
    timer.start();
    const int status = reg.recongnizeCard({}, &list, false, 0, kAutomatic);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const OcrProcessWatch::Figures used = watch.figures();
    int right[2] = {0, 0}, printed[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        const QString mail = cards[size_t(i)].values.value(QStringLiteral("e_Mail")).toString();
        const QString& expected = set.mails.at(i);
        const int script = set.latin.at(i) ? 0 : 1;
        printed[script] += !expected.isEmpty();
        right[script] += !expected.isEmpty() && (expected.startsWith(u'@') ? mail.endsWith(expected) : mail == expected);
    }
    std::printf("  Pelmora's recognition, %d OCR application(s) from a fresh start: %.2f s (%.2f cards/s), status %d\n", workers,
                seconds, count / seconds, status);
    std::printf("    e-mail right: Latin %d of %d, Japanese %d of %d\n", right[0], printed[0], right[1], printed[1]);
    std::printf("    OCR processes %d: %.3f CPU s/card; peak memory %.0f MiB summed VmHWM, %.0f MiB summed Pss\n", used.processes,
                used.cpuSeconds / count, used.summedPeakMiB, used.peakPssMiB);
    QuitOCRApplication();
    return seconds;
}

// The same images read by `processes` tesseract commands at once, each with every processes-th image.
double readWithCommand(const QStringList& files, int processes, const QDir& dir)
{
    std::vector<std::unique_ptr<QProcess>> running;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    QElapsedTimer timer;
    timer.start();
    for (int p = 0; p < processes; ++p) {
        QStringList share;
        for (int i = p; i < files.size(); i += processes)
            share << files.at(i);
        if (share.isEmpty())
            continue;
        const QString listName = dir.filePath(QStringLiteral("list%1.txt").arg(p));
        QFile list(listName);
        list.open(QIODevice::WriteOnly);
        list.write(share.join(u'\n').toUtf8() + '\n');
        list.close();
        running.push_back(std::make_unique<QProcess>());
        running.back()->setProcessEnvironment(environment);
        running.back()->start(QStringLiteral("tesseract"), {listName, dir.filePath(QStringLiteral("out%1").arg(p)), QStringLiteral("-l"),
                                                              QStringLiteral("eng+jpn"), QStringLiteral("--dpi"), QStringLiteral("300")});
    }
    for (auto& process : running)
        process->waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("  tesseract -l eng+jpn, %d process(es): %.2f s (%.2f cards/s)\n", processes, seconds, files.size() / seconds);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString folder;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--cards")); at >= 0 && at + 1 < arguments.size()) {
        folder = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    const int count = arguments.isEmpty() ? 0 : std::max(1, arguments.first().toInt());
    SeparationLibrary::setApplicationFolder(QStringLiteral(PELMORA_STAGE_DIR));
    setOcrApplicationFolder(QStringLiteral(PELMORA_STAGE_DIR));
    setOcrTimeouts(60000, 5000, 120000);

    Cards cards;
    if (!folder.isEmpty())
        loadScannedCards(folder, count, cards);
    if (cards.images.isEmpty()) {
        if (!folder.isEmpty())
            std::printf("No scanned cards in %s: the cards are drawn\n", qPrintable(folder));
        drawCards(cards, count > 0 ? count : 24);
    } else {
        std::printf("Scanned cards of %s\n", qPrintable(folder));
    }
    const qsizetype latin = std::count(cards.latin.begin(), cards.latin.end(), true);
    std::printf("%lld cards (%lld Latin, %lld Japanese); load average %.2f\n", qlonglong(cards.images.size()), qlonglong(latin),
                qlonglong(cards.images.size() - latin), loadAverage());

    QTemporaryDir dir;
    QStringList files;
    for (qsizetype i = 0; i < cards.images.size(); ++i) {
        files << dir.filePath(QStringLiteral("card-%1.png").arg(i));
        cards.images.at(i).save(files.back());
    }
    HeldImages images;
    images.cards = cards.images;
    PLRegController reg;
    reg.setImages(&images);
    setOcrWorkerCount(kMaxOcrWorkers);
    const int cores = ocrWorkerCount();
    const double parallel = recognise(reg, cards, cores);
    const double single = recognise(reg, cards, 1);
    const double commands = readWithCommand(files, cores, QDir(dir.path()));
    const double command = readWithCommand(files, 1, QDir(dir.path()));
    std::printf("  ratio, %d applications / %d commands: %.2f\n", cores, cores, parallel / commands);
    std::printf("  ratio, %d applications / 1 command: %.2f\n", cores, parallel / command);
    std::printf("  ratio, 1 application / 1 command: %.2f\n", single / command);
    std::printf("load average %.2f\n", loadAverage());
    return 0;
}
