// The benchmark's results files as the real programs read them: bench-chart
// draws a bar per result, a whisker where the run kept min–max, text taken as
// text, and the committed chart in step with its figures; bench-sides sets
// two runs side by side with the client's ratio each run kept.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <optional>

namespace {

struct Drawing {
    int exitCode = -1;
    QByteArray svg, errors;
};

struct Printed {
    int exitCode = -1;
    QByteArray text, errors;
};

// bench-sides' table of `runs` (LABEL=FILE each), or its errors.
Printed sideBySide(const QStringList &runs)
{
    QProcess sides;
    sides.start(QStringLiteral(SIDES_PROGRAM), runs);
    Printed printed;
    if (!sides.waitForFinished(60000))
        return printed;
    printed.exitCode = sides.exitCode();
    printed.text = sides.readAllStandardOutput();
    printed.errors = sides.readAllStandardError();
    return printed;
}

Drawing draw(const QString &resultsFile, const QString &svgFile)
{
    QProcess chart;
    chart.start(QStringLiteral(CHART_PROGRAM), {resultsFile, svgFile});
    Drawing drawing;
    if (!chart.waitForFinished(60000))
        return drawing;
    drawing.exitCode = chart.exitCode();
    drawing.errors = chart.readAllStandardError();
    QFile out(svgFile);
    if (out.open(QIODevice::ReadOnly))
        drawing.svg = out.readAll();
    return drawing;
}

// Each element's name, counted, and the text of every text element; empty
// when the SVG is not well-formed XML.
struct Parsed {
    QMap<QString, int> elements;
    QStringList texts;
};

std::optional<Parsed> parse(const QByteArray &svg)
{
    Parsed parsed;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        ++parsed.elements[reader.name().toString()];
        if (reader.name() == QLatin1String("text"))
            parsed.texts << reader.readElementText();
    }
    if (reader.hasError())
        return std::nullopt;
    return parsed;
}

} // namespace

class TestBenchChart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QByteArray &content, const QString &name = QStringLiteral("results.tsv"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            return {};
        return path;
    }

private slots:
    void drawsEachResult_data()
    {
        QTest::addColumn<QByteArray>("results");
        QTest::addColumn<int>("bars");
        QTest::addColumn<int>("whiskers");
        QTest::addColumn<QStringList>("texts");
        const QByteArray head = "# a run\nmeasure\tprogram\tunit\tmedian\tmin\tmax\n";
        QTest::newRow("min–max") << head + "start-up\tbare\tms\t300\t250\t380\nstart-up\tveldmoor\tms\t190\t180\t200\n"
                                 << 2 << 2 << QStringList{"300.0 ms (250.0–380.0)", "190.0 ms (180.0–200.0)"};
        QTest::newRow("medians only") << head + "memory\tbare\tMiB\t236.6\t\t\nmemory\tveldmoor\tMiB\t186.6\t\t\n"
                                      << 2 << 0 << QStringList{"236.6 MiB", "186.6 MiB"};
        QTest::newRow("a measure per group, shares of a core")
            << head + "CPU\tbare\t%\t3.05\t2\t4\nfps\tbare\tfps\t58.6\t50\t60\nCPU\tveldmoor\t%\t0.15\t0.1\t0.2\n"
            << 3 << 3 << QStringList{"CPU (%)", "fps (fps)", "0.15 % (0.10–0.20)"};
        QTest::newRow("the ratio kept") << QByteArray("# a run\nmeasure\tprogram\tunit\tmedian\tmin\tmax\tratio\n"
                                                      "start-up\tveldmoor\tms\t190\t180\t200\t0.95\n")
                                        << 1 << 1 << QStringList{"190.0 ms (180.0–200.0)"};
        QTest::newRow("markup in names stays text") << head + "<b>&\tx\"</svg>\tms\t1\t\t\n"
                                                    << 1 << 0 << QStringList{"<b>& (ms)", "x\"</svg>"};
    }
    void drawsEachResult()
    {
        QFETCH(QByteArray, results);
        QFETCH(int, bars);
        QFETCH(int, whiskers);
        QFETCH(QStringList, texts);
        const Drawing drawing = draw(write(results), m_dir.filePath(QStringLiteral("chart.svg")));
        QCOMPARE(drawing.exitCode, 0);
        const std::optional<Parsed> parsed = parse(drawing.svg);
        QVERIFY2(parsed, drawing.svg.constData());
        QCOMPARE(parsed->elements.value(QStringLiteral("rect")), bars + 1); // and the background
        QCOMPARE(parsed->elements.value(QStringLiteral("path")), whiskers);
        for (const QString &text : texts)
            QVERIFY2(parsed->texts.contains(text), qPrintable(parsed->texts.join(QLatin1Char('|'))));
    }

    void refusesMalformedResults_data()
    {
        QTest::addColumn<QByteArray>("results");
        QTest::newRow("no results") << QByteArray("# a run\nmeasure\tprogram\tunit\tmedian\tmin\tmax\n");
        QTest::newRow("not a number") << QByteArray("start-up\tbare\tms\tfast\t\t\n");
        QTest::newRow("too many cells") << QByteArray("start-up\tbare\tms\t1\t1\t1\t1\t1\n");
        QTest::newRow("no median") << QByteArray("start-up\tbare\tms\t\t1\t2\n");
    }
    void refusesMalformedResults()
    {
        QFETCH(QByteArray, results);
        const Drawing drawing = draw(write(results), m_dir.filePath(QStringLiteral("refused.svg")));
        QCOMPARE(drawing.exitCode, 1);
        QVERIFY(drawing.errors.startsWith("bench-chart: "));
    }

    // The client's ratio is the one its run kept (each round against the
    // bare engine of the same round); a file without one gives the medians'.
    void setsRunsSideBySide()
    {
        const QString kept = write("# kept\nmeasure\tprogram\tunit\tmedian\tmin\tmax\tratio\n"
                                   "CPU per frame\tbare, software + WebGL\tms\t20\t19\t21\t1\n"
                                   "CPU per frame\tveldmoor\tms\t19\t18\t20\t0.97\n"
                                   "CPU per frame\tchromium --app\tms\t4.3\t4\t5\t\n",
                                   QStringLiteral("kept.tsv"));
        const QString old = write("# old\nmeasure\tprogram\tunit\tmedian\tmin\tmax\n"
                                  "CPU per frame\tbare, software + WebGL\tms\t15.8\t15\t16\n"
                                  "CPU per frame\tveldmoor\tms\t13\t12\t14\n"
                                  "hidden\tveldmoor\t%\t0.15\t0.1\t0.2\n",
                                  QStringLiteral("old.tsv"));
        const Printed table = sideBySide({QStringLiteral("13=") + kept, QStringLiteral("12=") + old});
        QCOMPARE(table.exitCode, 0);
        const QList<QByteArray> lines = table.text.trimmed().split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QByteArray("| measure | 13: bare | 13: veldmoor | 13: chromium | 13: ratio | 12: bare | "
                                      "12: veldmoor | 12: chromium | 12: ratio |"));
        QCOMPARE(lines[2], QByteArray("| CPU per frame | 20.0 ms | 19.0 ms | 4.3 ms | 0.97× | 15.8 ms | 13.0 ms |  | "
                                      "0.82× (medians) |"));
        QCOMPARE(lines[3], QByteArray("| hidden |  |  |  |  |  | 0.15 % |  |  |"));

        const Printed refused = sideBySide({QStringLiteral("13") + kept});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY(refused.errors.startsWith("bench-sides: "));
    }

    // The README shows docs/benchmark.svg beside a table from docs/benchmark.tsv.
    void committedChartMatchesItsResults()
    {
        const Drawing drawing
            = draw(QStringLiteral(SOURCE_DIR "/docs/benchmark.tsv"), m_dir.filePath(QStringLiteral("committed.svg")));
        QCOMPARE(drawing.exitCode, 0);
        QFile committed(QStringLiteral(SOURCE_DIR "/docs/benchmark.svg"));
        QVERIFY(committed.open(QIODevice::ReadOnly));
        QVERIFY2(committed.readAll() == drawing.svg, "docs/benchmark.svg is not drawn from docs/benchmark.tsv: "
                                                     "tools/bench/run --chart docs/benchmark.tsv docs/benchmark.svg");
    }
};

QTEST_GUILESS_MAIN(TestBenchChart)
#include "tst_benchchart.moc"
