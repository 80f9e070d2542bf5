#include "browse/tfrmviewsections.h"

namespace lumo {

TfrmViewSections::TfrmViewSections(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewSections"));
    setWindowTitle(QStringLiteral("Работа секций"));
    setModal(true);
    resize(640, 480);
}

void TfrmViewSections::setFolders(const QString &programFolder, const QString &baseFolder)
{
    m_programFolder = programFolder;
    m_baseFolder = baseFolder;
}

} // namespace lumo
