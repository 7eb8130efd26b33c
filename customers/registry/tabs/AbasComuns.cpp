/*
 * Gives the registry's tabs their small shared pieces: labelled widgets, customer and company
 * lookups, message windows, settings and an audited delete. The lookups read datasets held by
 * clientSession() and partyLookups() and may load rows into them, so a call can change what those
 * datasets hold. janelaMensagem and recusa wait for the user, and recusa never returns to its
 * caller.
 */
#include "customers/registry/tabs/AbasComuns.h"

#include "core/FormSession.h"
#include "core/Mensagem.h"
#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"

#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QValidator>
#include <QStyledItemDelegate>

namespace {

class DestaqueDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the option from the model first. Set before this call, the bold
        // font and the navy text could be replaced by the model's own font and colour.
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(true);
        option->palette.setColor(QPalette::Text, QColor(0, 0, 128));
    }
};

// Letters typed into the edit become lower case as they are typed.
class LowerCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // The text is rewritten in place and then accepted, so no key is refused: "ABC1" becomes
        // "abc1".
        input = input.toLower();
        return Acceptable;
    }
};

} // namespace

namespace AbasCliente {

void destacarColuna(DataGrid *grid, const QString &field)
{
    const int coluna = grid->dataModel()->columnOf(field);
    // A field without a column gives a negative index, and the grid stays as it was. The delegate
    // gets the grid as its parent because setItemDelegateForColumn does not take ownership of it.
    if (coluna >= 0)
        grid->setItemDelegateForColumn(coluna, new DestaqueDelegate(grid));
}

int empresa()
{
    return clientSession().idEmpresa_DM;
}

QString nomeCliente(int idCliente)
{
    if (idCliente <= 0)
        return {};
    ClientDataSet *ds = partyLookups().cdsCliente;
    if (ds->active() && !ds->isEmpty()
        && ds->fieldByName(QStringLiteral("ID"))->asInteger() == idCliente)
        return ds->fieldByName(QStringLiteral("NOME"))->asString();
    // Outside the registry (or before its row is read) the name is read on its own.
    if (ds->isEditing())
        return {};
    // This selection loads into the same cdsCliente, which is why it is reached only when no edit
    // is open there. While one is, asking for another customer gives an empty name.
    if (!partyLookups().SelecionaClienteID(idCliente))
        return {};
    return ds->fieldByName(QStringLiteral("NOME"))->asString();
}

QString cabecalhoCliente(int idCliente)
{
    if (idCliente <= 0)
        return QStringLiteral("Cliente : ");
    // The name goes in last, so a "%1" inside it is not taken for a placeholder. Without a name
    // the line ends after the dash, as in "Cliente : 12 - ".
    return QStringLiteral("Cliente : %1 - %2").arg(idCliente).arg(nomeCliente(idCliente));
}

QLabel *rotulo(QWidget *parent, const char *nome, const QString &texto)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

QDateEdit *campoData(QWidget *parent, const char *nome)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QPushButton *botao(QWidget *parent, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nome));
    // Inside a dialog a QPushButton is auto-default, and Enter pressed in a field could then click
    // it.
    b->setAutoDefault(false);
    return b;
}

QString dinheiro(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

void listarPagamentos(ClientDataSet *p, QStringList &tipos, QStringList &valores, int larguraValor)
{
    // Walks the dataset's own cursor, which is left at the end. Both lists grow together and are
    // not cleared first, so a type and its value share the same index only if the lists start out
    // equally long.
    for (p->first(); !p->eof(); p->next()) {
        // The dots are added before the text is brought to 35 letters, so a short description ends
        // in dots and not blanks: "PIX" is followed by 32 of them.
        tipos << CompletaComEspacos(p->fieldByName(QStringLiteral("DESCRICAO"))->asString()
                                        + QStringLiteral("........................................"),
                                    35);
        valores << CompletaComEspacos(dinheiro(p->fieldByName(QStringLiteral("VALORPAGTO"))->asFloat()),
                                      larguraValor);
    }
}

void janelaMensagem(const QString &texto, const QString &modulo, bool amarelo)
{
    TfrmMensagem mensagem;
    mensagem.lblMensagem->setText(texto);
    mensagem.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    mensagem.sLabel009Mens->setText(modulo);
    if (amarelo) {
        QPalette p = mensagem.PainelMensagem->palette();
        p.setColor(QPalette::Window, QColor(0xff, 0xff, 0x80));
        // Without this the panel would not paint its own Window colour, and the yellow would not
        // show.
        mensagem.PainelMensagem->setAutoFillBackground(true);
        mensagem.PainelMensagem->setPalette(p);
    }
    mensagem.BBOK->setVisible(true);
    ModalRunner::exec(&mensagem);
}

} // namespace AbasCliente

namespace AbasCliente {

bool excluirComAuditoria(ClientDataSet *ds, const QString &tabela)
{
    // The audit text is gathered before the delete, while the row can still be read.
    QString texto;
    for (Field *f : ds->fields()) {
        QString valor;
        // A nested dataset has no plain text, and a field that fails to convert keeps an empty
        // value. Both still appear by name, and neither stops the delete.
        if (f->dataType() != FieldType::DataSet) {
            try {
                valor = f->asString();
            } catch (const Error &) {
            }
        }
        texto += f->fieldName() + QLatin1Char(':') + valor + QStringLiteral(" | ");
    }
    ds->deleteRecord();
    if (ds->applyUpdates(0) > 0) {
        // The database kept the row (the save-error handler said why): show it again.
        ds->cancelUpdates();
        return false;
    }
    // Reached only once the database has taken the delete, so a refused one leaves no "D" row in
    // the log.
    clientSession().ExecutaSQLLog(FormSession::loggedUser().id, QStringLiteral("D"), texto,
                                  QDateTime::currentDateTime(), tabela);
    return true;
}

} // namespace AbasCliente

namespace AbasCliente {

QString configuracaoGeral(const char *campo)
{
    ClientDataSet *config = clientSession().cdsConfiguracoesGerais;
    if (!config->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    // The selection above may leave the dataset closed or without a row. The caller then gets the
    // same empty string as for an unknown field name.
    if (!config->active() || config->isEmpty())
        return {};
    const Field *f = config->findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

QValidator *validadorMinusculas(QObject *dono)
{
    return new LowerCaseValidator(dono);
}

void recusa(QTabWidget *paginas, QWidget *cadastro, const QString &texto, QWidget *foco,
            bool cadastroNaFrente)
{
    Messages::bringApplicationToFront();
    // The page changes before the warning opens, so the message appears over the data it speaks
    // of. The focus is set after it closes, because the modal window takes the focus while it is
    // open.
    if (cadastroNaFrente)
        paginas->setCurrentWidget(cadastro);
    Messages::warning(texto);
    if (foco)
        foco->setFocus();
    // Must stay last: it leaves the function by not returning, which the [[noreturn]] declaration
    // relies on.
    abortSilently();
}

} // namespace AbasCliente
