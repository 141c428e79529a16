/*
 * Mends hint line breaks for the whole application. A filter on the application catches each
 * tooltip request, and for a hint that contains a CR it shows the text rewritten by
 * HintDisplayText instead.
 */
#include "widgets/hints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QToolTip>
#include <QWidget>

namespace {
class HintLineBreaks : public QObject {
public:
    explicit HintLineBreaks(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("HintLineBreaks")); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString hint = widget->toolTip();
        if (!hint.contains(QLatin1Char('\r')))
            return false;  // nothing to mend: the widget shows it itself
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), HintDisplayText(hint), widget, QRect(),
                           widget->toolTipDuration());
        // Returning true stops the default tooltip, which would show the text unmended.
        return true;
    }
};
}  // namespace

QString HintDisplayText(const QString& hint)
{
    // Alternatives are tried left to right at each position, so LF CR and CR LF each become one LF
    // before a lone CR can match.
    static const QRegularExpression lineBreak(QStringLiteral("\n\r|\r\n|\r"));
    QString text = hint;
    return text.replace(lineBreak, QStringLiteral("\n"));
}

void InstallHintLineBreaks()
{
    // Installs the filter only once: a later call finds it by its object name among the
    // application's direct children.
    if (!qApp || qApp->findChild<QObject*>(QStringLiteral("HintLineBreaks"), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new HintLineBreaks(qApp));
}
