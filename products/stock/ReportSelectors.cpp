/*
 * Fills the filter rows of report screens from modal searches. Each localiza method runs a dialog
 * and, once it is confirmed, copies a code and a name into its row, or tells the user that no
 * record was found. Product, brand and supplier choices are read from the current row of a shared
 * dataset, whereas the sector search returns its choice in the dialog's own members. A cancelled
 * search leaves the row as it was. Sector and sub-sector are set and reset together, since a
 * sub-sector only has meaning within its sector.
 */
#include "products/registry/ProductsData.h"
#include "products/stock/ReportSelectors.h"

#include "core/FormBaseConsulta.h"
#include "customers/ConsultaFornecedor.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Messages.h"
#include "products/registry/ConsSetorSubSetor.h"
#include "products/registry/ConsultaProduto_Marca.h"
#include "products/registry/ConsultaSetorSubSetor.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Loads the current company's settings on first need, then tests the flag. Missing settings, no
// row, no such column or any value other than "S" all give false, which selects the list picker.
// The findField test comes first so that fieldByName is only asked for a column that exists.
bool setorEmArvore()
{
    ClientDataSet *cfg = clientSession().cdsConfiguracoesGerais;
    if (cfg && !cfg->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    return cfg && cfg->active() && !cfg->isEmpty() && cfg->findField(QStringLiteral("CONSULTA_SETOR_ARVORE"))
           && cfg->fieldByName(QStringLiteral("CONSULTA_SETOR_ARVORE"))->asString() == QLatin1String("S");
}

} // namespace

// Takes five consecutive grid rows: with row 2, the product sits in 2 and the sub-sector in 6. The
// caller must keep them free.
ReportSelectors::ReportSelectors(QWidget *parent, QGridLayout *grid, int row)
{
    produto = criarLinha(parent, grid, row, QStringLiteral("Produto :"), QStringLiteral("edtCodigoProduto"),
                         QStringLiteral("bbLocalizaProduto"), QStringLiteral("lblNomeProduto"),
                         QStringLiteral("LabelProduto"));
    marca = criarLinha(parent, grid, row + 1, QStringLiteral("Marca :"), QStringLiteral("edtCodigoMarca"),
                       QStringLiteral("bbLocalizaMarca"), QStringLiteral("lblNomeMarca"),
                       QStringLiteral("Label10"));
    fornecedor = criarLinha(parent, grid, row + 2, QStringLiteral("Fornecedor :"),
                            QStringLiteral("edtCodigoFornecedor"), QStringLiteral("bbLocalizaFornecedor"),
                            QStringLiteral("lblNomeFornecedor"), QStringLiteral("LabelFornecedor"));
    setor = criarLinha(parent, grid, row + 3, QStringLiteral("Setor :"), QStringLiteral("edtCodigoSetor"),
                       QStringLiteral("bbLocalizarSetor"), QStringLiteral("lblNomeSetor"),
                       QStringLiteral("LabelSetor"));
    subSetor = criarLinha(parent, grid, row + 4, QStringLiteral("Sub-Setor :"),
                          QStringLiteral("edtCodigoSubSetor"), QStringLiteral("bbLocalizarSubSetor"),
                          QStringLiteral("lblNomeSubSetor"), QStringLiteral("LabelSubSetor"));
    // The sub-sector comes with the sector's search.
    subSetor.localizar->hide();
    setor.codigo->setReadOnly(false);
}

// The chosen product is the row on which the dialog leaves cdsConsProduto, so the dataset must
// still be open when the dialog returns.
void ReportSelectors::localizaProduto(QWidget *parent)
{
    TfConsultaProduto dialog(parent);
    ModalRunner::exec(&dialog);
    ClientDataSet *ds = productsData().cdsConsProduto;
    if (dialog.Confirmou) {
        if (ds->active() && !ds->isEmpty()) {
            produto.codigo->setText(ds->fieldByName(QStringLiteral("ID"))->asString());
            produto.nome->setText(ds->fieldByName(QStringLiteral("DESCRICAOECF"))->asString());
        } else {
            Messages::information(nenhumRegistro());
        }
    }
    // Closed on cancel as well as on confirm, and only after the fields have been copied, because
    // they cannot be read from a closed dataset.
    ds->close();
}

void ReportSelectors::localizaMarca(QWidget *parent)
{
    TfConsultaProduto_Marca dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Consultar Marca / Fabricante"));
    ModalRunner::exec(&dialog);
    ClientDataSet *ds = productsData().cdsProduto_Marca;
    if (!dialog.Confirmou)
        return;
    if (ds->active() && !ds->isEmpty()) {
        marca.codigo->setText(ds->fieldByName(QStringLiteral("ID"))->asString());
        marca.nome->setText(ds->fieldByName(QStringLiteral("DESCRICAO"))->asString());
    } else {
        Messages::information(nenhumRegistro());
    }
}

// Works as the product search does, but shows the supplier's trade name (NOMEFANTASIA) beside the
// code.
void ReportSelectors::localizaFornecedor(QWidget *parent)
{
    TfConsultaFornecedor dialog(parent);
    ModalRunner::exec(&dialog);
    ClientDataSet *ds = partyLookups().cdsConsFornecedor;
    if (dialog.Confirmou) {
        if (ds->active() && !ds->isEmpty()) {
            fornecedor.codigo->setText(ds->fieldByName(QStringLiteral("ID"))->asString());
            fornecedor.nome->setText(ds->fieldByName(QStringLiteral("NOMEFANTASIA"))->asString());
        } else {
            Messages::information(nenhumRegistro());
        }
    }
    ds->close();
}

// Both dialogs report through the same four values, copied to locals because each dialog is
// destroyed at the end of its branch. The code after the branches therefore does not depend on
// which one ran.
void ReportSelectors::localizaSetor(QWidget *parent)
{
    bool confirmou = false;
    int idSetor = 0, idSubSetor = 0;
    QString nomeSetor, nomeSubSetor;
    if (setorEmArvore()) {
        TfConsultaSetorSubSetor dialog(parent);
        // Preset to an invalid id, so that a confirmation that leaves it unchanged ends in the "no
        // record" message below.
        dialog.ID_Setor = -1;
        ModalRunner::exec(&dialog);
        confirmou = dialog.Confirmou;
        idSetor = dialog.ID_Setor;
        nomeSetor = dialog.NomeSetor;
        idSubSetor = dialog.ID_SubSetor;
        nomeSubSetor = dialog.NomeSubSetor;
    } else {
        TfrmConsSetorSubSetor dialog(parent);
        ModalRunner::exec(&dialog);
        confirmou = dialog.Confirmou;
        idSetor = dialog.ID_Setor;
        nomeSetor = dialog.NomeSetor;
        idSubSetor = dialog.ID_SubSetor;
        nomeSubSetor = dialog.NomeSubSetor;
    }
    if (!confirmou)
        return;
    // Checked before any control is written, so the earlier sector and sub-sector stay together
    // when nothing valid was chosen.
    if (idSetor <= 0) {
        Messages::information(nenhumRegistro());
        return;
    }
    setor.codigo->setText(QString::number(idSetor));
    setor.nome->setText(nomeSetor);
    // Sector 7 with sub-sector 3 gives the codes "7" and "3". With 0 or a negative id the
    // sub-sector code is "*" in both cases, and only the name shown tells them apart.
    if (idSubSetor == 0) {
        subSetor.codigo->setText(QStringLiteral("*"));
        subSetor.nome->setText(semNome());
    } else if (idSubSetor < 0) {
        subSetor.codigo->setText(QStringLiteral("*"));
        subSetor.nome->setText(QStringLiteral("Sem SubSetor"));
    } else {
        subSetor.codigo->setText(QString::number(idSubSetor));
        subSetor.nome->setText(nomeSubSetor);
    }
}

void ReportSelectors::paraTodosSetor()
{
    paraTodos(setor);
    paraTodos(subSetor);
}

// The handlers keep a pointer to this object, so it must stay alive and at the same address for as
// long as the labels can be clicked.
void ReportSelectors::ligarParaTodos()
{
    aoClicar(produto.paraTodos, [this] { paraTodos(produto); });
    aoClicar(fornecedor.paraTodos, [this] { paraTodos(fornecedor); });
    // Goes through paraTodosSetor so that a sub-sector code does not remain after its sector has
    // been reset; the sub-sector's own label leaves the sector alone.
    aoClicar(setor.paraTodos, [this] { paraTodosSetor(); });
    aoClicar(subSetor.paraTodos, [this] { paraTodos(subSetor); });
    aoClicar(marca.paraTodos, [this] { paraTodos(marca); });
}
