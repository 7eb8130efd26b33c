/*
 * Gives registry screens their common pieces: bound fields laid out in a grid, the change stamp,
 * printing and closing. The numeric print wraps the one by text key, and the close for a single
 * list wraps the one that takes a reread step, so each rule is kept in one place. What differs
 * between screens comes in as functions, which run inside the caller's action.
 */
#include "screens/ReferenceRegistry.h"

#include "core/FormBase.h"
#include "core/FormBaseRelatorio.h"
#include "core/FormSupport.h"
#include "core/ScreenProgress_Fechar.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace ReferenceRegistry {

QLineEdit *edit(QGridLayout *grid, int row, int column, const char *name, ClientDataSet *dataSet,
                const char *field, const QString &caption, int width)
{
    // The grid must already be installed on a widget, since that widget becomes the parent of both
    // the caption and the edit.
    QWidget *parent = grid->parentWidget();
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    FieldBinding::bind(e, dataSet, QString::fromLatin1(field));
    if (width > 0)
        e->setMaximumWidth(width);
    // Each field takes two grid rows, the caption in `row` and the edit below it, so callers
    // stacking fields advance by two.
    grid->addWidget(new QLabel(caption, parent), row, column);
    grid->addWidget(e, row + 1, column);
    return e;
}

CamposDescricao camposDescricao(QWidget *grupo, ClientDataSet *dataSet,
                                const QString &rotuloDescricao, int tamanho,
                                const QString &rotuloDataAlt)
{
    auto *grade = new QGridLayout(grupo);
    CamposDescricao c;
    c.DBEditID = edit(grade, 0, 0, "DBEditID", dataSet, "ID", QStringLiteral("ID"), 90);
    c.DBEditID->setReadOnly(true);
    c.DBEditDescricao = edit(grade, 2, 0, "DBEditDescricao", dataSet, "DESCRICAO", rotuloDescricao);
    c.DBEditDescricao->setMaxLength(tamanho);
    setUpperCaseInput(c.DBEditDescricao);
    c.DBEditDataAlt = edit(grade, 4, 0, "DBEditDataAlt", dataSet, "DATA_ALT", rotuloDataAlt, 180);
    c.DBEditDataAlt->setReadOnly(true);
    grade->setColumnStretch(1, 1);
    // The three fields fill rows 0 to 5; the empty row 6 takes the spare height and keeps them
    // together at the top.
    grade->setRowStretch(6, 1);
    return c;
}

void marcaAlteracao(ClientDataSet *dataSet)
{
    // A row in Browse state is not being edited or inserted, so it is left alone and gets no new
    // stamp.
    if (dataSet->state() != DataSetState::Browse)
        dataSet->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
}

void imprime(TfFormBase &form, TfFormBaseRelatorio &relatorio,
             const std::function<bool(int)> &selecionaFicha, ClientDataSet *ficha,
             const QString &tituloFicha, const std::function<void(const QString &)> &titulo)
{
    // The key arrives as text and is turned into a number here: "15" selects 15, and text that is
    // no number selects 0.
    imprimePorChave(
        form, relatorio, [&](const QString &chave) { return selecionaFicha(chave.toInt()); }, ficha,
        tituloFicha, titulo);
}

void imprimePorChave(TfFormBase &form, TfFormBaseRelatorio &relatorio,
                     const std::function<bool(const QString &)> &selecionaFicha,
                     ClientDataSet *ficha, const QString &tituloFicha,
                     const std::function<void(const QString &)> &titulo)
{
    ClientDataSet *lista = form.DsPrinc();
    // Lives until the function is left, so it also covers the modal preview and the early stops.
    ListaSuspensa suspensa(lista);
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        abortSilently();
    }
    if (form.Paginas->currentWidget() == form.pagCadastro) {
        // The sheet is selected by the ID of the list's current row; when the selection reports
        // failure, no preview opens.
        if (!selecionaFicha(lista->fieldByName(QStringLiteral("ID"))->asString()))
            abortSilently();
        relatorio.setDataSet(ficha);
        titulo(tituloFicha);
    } else {
        relatorio.setDataSet(lista);
    }
    relatorio.PreviewModal(&form);
}

void fechaRelendo(TfFormBase &form, ClientDataSet *lista, const std::function<void()> &fecha)
{
    fechaRelendo(form, fecha, [lista] {
        lista->close();
        lista->open();
    });
}

void fechaRelendo(TfFormBase &form, const std::function<void()> &fecha,
                  const std::function<void()> &releitura)
{
    TfScreenProgress_Fechar espera(&form);
    espera.show();
    EventWait::processEventsFor(EventWait::showPauseMs);
    // Read before fecha() runs, so the decision to reread rests on the state before closing,
    // whatever the closing step does to the flag.
    const bool alterou = form.bTela_Sofreu_Alteracoes;
    fecha();
    if (alterou)
        releitura();
}

} // namespace ReferenceRegistry
