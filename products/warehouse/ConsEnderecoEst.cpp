/*
 * Fills three dependent combo boxes from the warehouse queries and hands back the chosen ids with
 * one text built from them. The constructor connects the lists first; each show of the dialog then
 * loads the addresses, and the key changes carry the choice on to heights and from heights to
 * numbers. Continuing is accepted only when the three are filled, and bConfirmar tells the caller
 * which way the dialog ended. The namespace functions hold no state of their own beyond the shared
 * warehouse datasets.
 */
#include "products/warehouse/ConsEnderecoEst.h"

#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "products/warehouse/WarehouseData.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace EnderecoEstoque {

namespace {
// Appended to the SQL of the three queries, hence the leading "and" and the spaces around it.
const QString kAtivos = QStringLiteral(" and ativo = 'S' ");
}

// Call it after ligarListas: only the address list is loaded here, and the other two are filled by
// the handlers connected there.
void listarEnderecosAtivos(LookupCombo *endereco, LookupCombo *altura, LookupCombo *numero)
{
    warehouseData().SelecionaEndereco_Estoque(clientSession().idEmpresa_DM, kAtivos);
    endereco->setList(warehouseData().cdsENDERECO_ESTOQUE, QStringLiteral("ID"),
                      QStringLiteral("ENDERECO"));
    if (!warehouseData().cdsENDERECO_ESTOQUE->isEmpty())
        endereco->setKey(warehouseData().cdsENDERECO_ESTOQUE->fieldByName("ID")->value());
    else
        endereco->clearKey();
    Q_UNUSED(altura);
    Q_UNUSED(numero);
}

void ligarListas(LookupCombo *endereco, LookupCombo *altura, LookupCombo *numero)
{
    // The lambdas copy the combo pointers, so they stay usable after this function returns.
    auto alturas = [=] {
        warehouseData().SelecionaEnd_EstoqueAlturaPorEndereco(endereco->key().toInt(),
                                                         clientSession().idEmpresa_DM, kAtivos);
        ClientDataSet *ds = warehouseData().cdsEnd_Estoque_Altura;
        altura->setList(ds, QStringLiteral("ID"), QStringLiteral("ALTURA"));
        // The first height is preselected only when an address is chosen and the query brought
        // rows; otherwise the key is cleared so that no height of the previous address stays
        // selected.
        if (endereco->hasKey() && !ds->isEmpty())
            altura->setKey(ds->fieldByName("ID")->value());
        else
            altura->clearKey();
    };
    // Depends on both keys but is connected to the height alone: a new address reaches the numbers
    // through the height that alturas sets or clears.
    auto numeros = [=] {
        warehouseData().SelecionaEnd_EstoqueNumeroPorEnderecoAltura(
            endereco->key().toInt(), altura->key().toInt(), clientSession().idEmpresa_DM, kAtivos);
        ClientDataSet *ds = warehouseData().cdsEnd_Estoque_Numero;
        numero->setList(ds, QStringLiteral("ID"), QStringLiteral("NUMERO"));
        if (altura->hasKey() && !ds->isEmpty())
            numero->setKey(ds->fieldByName("ID")->value());
        else
            numero->clearKey();
    };
    QObject::connect(endereco, &LookupCombo::keyChanged, endereco, alturas);
    QObject::connect(altura, &LookupCombo::keyChanged, altura, numeros);
}

bool listasPreenchidas(LookupCombo *endereco, LookupCombo *altura, LookupCombo *numero)
{
    const struct
    {
        LookupCombo *lista;
        const char *mensagem;
    } checks[] = {
        {endereco, "O campo Endereço não pode ser nulo!"},
        {altura, "O campo Altura não pode ser nulo!"},
        {numero, "O campo Número não pode ser nulo!"},
    };
    for (const auto &c : checks) {
        // A key with a blank text also counts as not chosen, because localDasListas builds the
        // place's text from what the combos show.
        if (!c.lista->hasKey() || c.lista->currentText().trimmed().isEmpty()) {
            Messages::information(QString::fromUtf8(c.mensagem));
            c.lista->setFocus();
            // Stops at the first gap, so with height and number both empty only the height is
            // reported and focused.
            return false;
        }
    }
    return true;
}

// Expects listasPreenchidas to have returned true beforehand; nothing is checked here.
Local localDasListas(LookupCombo *endereco, LookupCombo *altura, LookupCombo *numero)
{
    Local l;
    l.idEndereco = endereco->key().toInt();
    l.idAltura = altura->key().toInt();
    l.idNumero = numero->key().toInt();
    l.texto = textoLocal(endereco->currentText(), altura->currentText(), numero->currentText());
    return l;
}

} // namespace EnderecoEstoque

TfrmConsEnderecoEst::TfrmConsEnderecoEst(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("frmConsEnderecoEst"));
    setWindowTitle(QStringLiteral("Consulta Endereço"));
    auto mk = [this](const char *name) {
        auto *c = new LookupCombo(this);
        c->setObjectName(QLatin1String(name));
        c->setMinimumWidth(260);
        return c;
    };
    dblookEndereco = mk("dblookEndereco");
    JvDBLookupCombo1 = mk("JvDBLookupCombo1");
    dblookNumero = mk("dblookNumero");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Endereço:"), dblookEndereco);
    form->addRow(QStringLiteral("Altura:"), JvDBLookupCombo1);
    form->addRow(QStringLiteral("Número:"), dblookNumero);

    btnContinuar = new QPushButton(QStringLiteral("Continuar"), this);
    btnContinuar->setObjectName(QStringLiteral("btnContinuar"));
    btnContinuar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnContinuar);
    botoes->addWidget(btnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(botoes);

    EnderecoEstoque::ligarListas(dblookEndereco, JvDBLookupCombo1, dblookNumero);
    Handlers::connect(btnContinuar, &QPushButton::clicked, this, [this] { btnContinuarClick(); });
    Handlers::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

// Loading here rather than in the constructor gives a reused dialog fresh lists and a cleared
// bConfirmar.
void TfrmConsEnderecoEst::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmConsEnderecoEst::FormShow()
{
    EnderecoEstoque::listarEnderecosAtivos(dblookEndereco, JvDBLookupCombo1, dblookNumero);
    bConfirmar = false;
}

void TfrmConsEnderecoEst::btnContinuarClick()
{
    if (!EnderecoEstoque::listasPreenchidas(dblookEndereco, JvDBLookupCombo1, dblookNumero))
        return;
    // Set before accept(), which ends a modal exec(), so the caller finds the flag ready.
    bConfirmar = true;
    accept();
}

void TfrmConsEnderecoEst::btnCancelarClick()
{
    reject();
}

// Esc and the window's close button also arrive here through QDialog, so the flag is cleared on
// those paths too.
void TfrmConsEnderecoEst::reject()
{
    bConfirmar = false;
    QDialog::reject();
}

EnderecoEstoque::Local TfrmConsEnderecoEst::local() const
{
    return EnderecoEstoque::localDasListas(dblookEndereco, JvDBLookupCombo1, dblookNumero);
}
