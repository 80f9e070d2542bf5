// The read-only viewer. Its full form comes later; for now it shows what it is and
// which age groups its carried configuration offers.
#include "config/carrier.h"
#include "config/config.h"
#include "store/cp1251.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const lumo::ConfigLines config = lumo::ConfigLinesFromBytes(lumo::moduleConfigBytes());
    QStringList groups;
    const lumo::Lines choices = lumo::GroupChoices(config);
    for (qsizetype i = 1; i < choices.size(); ++i)
        groups << lumo::cp1251::toUnicode(choices[i]).section(QLatin1Char(';'), 0, 0);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Просмотр базы данных \"Люмо\""));
    auto *layout = new QVBoxLayout(&window);
    auto *text = new QLabel(QStringLiteral("<b>Программа просмотра работ участников</b><br><br>"
                                           "Файл работы:<br>%1<br><br>"
                                           "Возрастные группы конфигурации:<br>%2")
                                .arg((argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("(не указан)")).toHtmlEscaped(),
                                     groups.isEmpty() ? QStringLiteral("нет") : groups.join(QStringLiteral("<br>")).toHtmlEscaped()));
    text->setWordWrap(true);
    layout->addWidget(text);
    window.resize(420, 260);
    window.show();
    return app.exec();
}
