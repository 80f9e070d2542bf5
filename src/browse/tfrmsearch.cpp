#include "browse/tfrmsearch.h"

namespace lumo {

TfrmSearch::TfrmSearch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Поиск"));
    setModal(true);
    resize(640, 480);
}

void TfrmSearch::setFolders(const QString &programFolder, const QString &baseFolder)
{
    m_programFolder = programFolder;
    m_baseFolder = baseFolder;
}

} // namespace lumo
