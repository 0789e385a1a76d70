#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// What a checking tool (desktop-file-validate, appstreamcli validate) says
// against a file: empty when it passes without a word, else its output.
inline QString toolVerdict(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000))
        return program + QStringLiteral(" did not finish: ") + tool.errorString();
    const QString said = QString::fromUtf8(tool.readAll()).trimmed();
    if (tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0 && said.isEmpty())
        return {};
    return said.isEmpty() ? program + QStringLiteral(" failed") : said;
}
