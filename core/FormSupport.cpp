#include "core/FormSupport.h"

#include "data/DMClient.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

namespace {

class VisibilityFollower : public QObject
{
public:
    VisibilityFollower(QWidget *widget, QAction *place) : QObject(widget), m_place(place) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            m_place->setVisible(!static_cast<QWidget *>(watched)->isHidden());
        return false;
    }

private:
    QAction *m_place;
};

} // namespace

void followVisibility(QWidget *widget, QAction *place)
{
    widget->installEventFilter(new VisibilityFollower(widget, place));
}

void FecharFormulario(QWidget *form)
{
    if (!form)
        return;
    // The hook knows whether the screen sits on one of the main window's pages.
    if (FormSession::closePageHook && FormSession::closePageHook(form))
        return;
    form->close();
}

void OrdenarPeloTitulo(DataGrid *grid, Field *field, int column)
{
    ClientDataSet *ds = grid ? grid->dataSet() : nullptr;
    if (!ds || !field)
        return;
    const QString title =
        grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    try {
        const QString name = field->fieldName();
        bool descending = false;
        if (ds->indexFieldNames() != name) {
            ds->setIndexFieldNames(name);
        } else {
            const QString inverse = (name + QStringLiteral("_INV")).toUpper();
            if (!ds->hasIndex(inverse)) {
                IndexDef index;
                index.name = inverse;
                index.fields = name;
                index.descending = true;
                ds->addIndex(index);
            }
            ds->setIndexName(inverse);
            descending = true;
        }
        grid->setSortArrow(column, descending);
        ds->first();
    } catch (const std::exception &) {
        Messages::warning(QStringLiteral("Não é permitido ordernar pelo campo %1.").arg(title));
        abortSilently();
    }
}

ListaSuspensa::ListaSuspensa(ClientDataSet *lista) : m_lista(lista), m_marca(lista->bookmark())
{
    m_lista->disableControls();
}

ListaSuspensa::~ListaSuspensa()
{
    if (m_lista->bookmarkValid(m_marca))
        m_lista->gotoBookmark(m_marca);
    m_lista->enableControls();
}
