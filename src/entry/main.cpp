// The data-entry program. Its full form comes later; for now it shows what it is and
// which age groups its carried configuration offers.
#include "config/carrier.h"
#include "config/config.h"
#include "store/cp1251.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

// Hidden check for tests: the age groups of the carried configuration, one per line
// (UTF-8), without opening a window.
int printConfigGroups(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const lumo::ConfigLines config = lumo::ConfigLinesFromBytes(lumo::moduleConfigBytes());
    for (const QByteArray &entry : lumo::GroupChoices(config)) {
        const QByteArray line = lumo::cp1251::toUnicode(entry).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--print-config-groups") == 0)
        return printConfigGroups(argc, argv);
    QApplication app(argc, argv);
    const lumo::ConfigLines config = lumo::ConfigLinesFromBytes(lumo::moduleConfigBytes());
    QStringList groups;
    const lumo::Lines choices = lumo::GroupChoices(config);
    for (qsizetype i = 1; i < choices.size(); ++i)
        groups << lumo::cp1251::toUnicode(choices[i]).section(QLatin1Char(';'), 0, 0);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Регистрация участника конференции \"Люмо\""));
    auto *layout = new QVBoxLayout(&window);
    auto *text = new QLabel(QStringLiteral("<b>Программа ввода данных участника</b><br><br>"
                                           "Работа будет сохранена в файл:<br>%1<br><br>"
                                           "Возрастные группы конфигурации:<br>%2")
                                .arg((argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("(не указан)")).toHtmlEscaped(),
                                     groups.isEmpty() ? QStringLiteral("нет") : groups.join(QStringLiteral("<br>")).toHtmlEscaped()));
    text->setWordWrap(true);
    layout->addWidget(text);
    window.resize(420, 260);
    window.show();
    return app.exec();
}
