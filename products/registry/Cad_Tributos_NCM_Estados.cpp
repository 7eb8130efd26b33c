/*
 * Maintains tax rates by origin and destination state, NCM code, kind of person and operation, and
 * derives the adjusted MVA/IVA from the three rates typed in. The origin is the company's own
 * state: FormShow resolves its code into iCodigoUFOrigem and new records copy it, so the screen
 * must have been shown before a record is added. Finishing an edit in one of the rate fields
 * recalculates the adjusted value. Saving first checks the record, then recalculates, and just
 * then hands over to the form base.
 */
#include "products/registry/Cad_Tributos_NCM_Estados.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/EntryBehaviour.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "products/registry/TaxReference.h"
#include "screens/ReferenceRegistry.h"
#include "data/ReferenceLookups.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// The constructor makes this the form's main dataset, so tributos() and DsPrinc() lead to the same
// records.
ClientDataSet *tributos()
{
    return taxData().cdsTrib_UF_ORI_DES;
}

// Reads the current record and not the edit boxes, so it sees a typed rate once the bound field
// holds it.
double valorTributo(const char *campo)
{
    return tributos()->fieldByName(QString::fromLatin1(campo))->asFloat();
}

} // namespace

// Lays the record page out in pairs of rows, a caption above its field, in four columns; the fifth
// takes up the spare width.
TfCad_Tributos_NCM_Estados::TfCad_Tributos_NCM_Estados(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCad_Tributos_NCM_Estados"));
    setWindowTitle(QStringLiteral("Configura Tributos por NCM/Estados"));
    ClientDataSet *ds = tributos();
    for (const auto &[campo, titulo] :
         {std::pair{"xUFOrigem", "UF Origem"}, {"xUFDestino", "UF Destino"},
          {"xOperacao", "Operação"}, {"xNCM", "NCM / SH"}, {"xAliqInterna", "Aliq. Interna"},
          {"xAliqIntra", "Aliq. Interestadual"}, {"xMVA_IVA_Origem", "MVA/IVA"},
          {"xMVA_IVA_Ajustado", "MVA/IVA Ajustado"}, {"xPessoa", "Pessoa"}})
        ds->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns(
        {QStringLiteral("xUFOrigem"), QStringLiteral("xUFDestino"), QStringLiteral("xOperacao"),
         QStringLiteral("xNCM"), QStringLiteral("xAliqInterna"), QStringLiteral("xAliqIntra"),
         QStringLiteral("xMVA_IVA_Origem"), QStringLiteral("xMVA_IVA_Ajustado")});

    GroupBox1->setTitle(QStringLiteral("  Dados dos Tributos por NCM  "));
    auto *grade = new QGridLayout(GroupBox1);
    auto rotulo = [&](const QString &t, int r, int c) { grade->addWidget(new QLabel(t, GroupBox1), r, c); };
    edtUFOrigem = new QLineEdit(GroupBox1);
    edtUFOrigem->setObjectName(QStringLiteral("edtUFOrigem"));
    edtUFOrigem->setReadOnly(true);
    edtUFOrigem->setMaximumWidth(60);
    LUFOrigem = new QLabel(GroupBox1);
    LUFOrigem->setObjectName(QStringLiteral("LUFOrigem"));
    rotulo(QStringLiteral("UF Origem"), 0, 0);
    grade->addWidget(edtUFOrigem, 1, 0);
    grade->addWidget(LUFOrigem, 1, 1, 1, 3);
    // The combo lists the display column but stores the ID in the record. The caption goes to row
    // r and the combo to the row below, so the next free row is r + 2.
    auto lookup = [&](const char *name, const char *field, ClientDataSet *list, const char *display,
                      const QString &caption, int r, int c) {
        auto *combo = new QComboBox(GroupBox1);
        combo->setObjectName(QString::fromLatin1(name));
        FieldBinding::bindLookup(combo, ds, QString::fromLatin1(field), list, QStringLiteral("ID"),
                                 QString::fromLatin1(display));
        rotulo(caption, r, c);
        grade->addWidget(combo, r + 1, c);
        return combo;
    };
    dblUFDestino = lookup("dblUFDestino", "ID_UF_DESTINO", taxData().cdsUF, "UF_ESTADO",
                          QStringLiteral("UF Destino"), 2, 0);
    dblNCM = lookup("dblNCM", "ID_NCM_SH", productsData().cdsProduto_ncm_sh, "NCM_SH",
                    QStringLiteral("NCM / SH"), 2, 1);
    cbxTipoPessoa = new QComboBox(GroupBox1);
    cbxTipoPessoa->setObjectName(QStringLiteral("cbxTipoPessoa"));
    cbxTipoPessoa->addItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
    // Captions and stored codes are matched by position: Física stores F and Jurídica stores J. A
    // change in the order of one list needs the same change in the other.
    FieldBinding::bind(cbxTipoPessoa, ds, QStringLiteral("TIPO_PESSOA"),
                       {QStringLiteral("F"), QStringLiteral("J")});
    rotulo(QStringLiteral("Pessoa"), 2, 2);
    grade->addWidget(cbxTipoPessoa, 3, 2);
    cbxOperacao = new QComboBox(GroupBox1);
    cbxOperacao->setObjectName(QStringLiteral("cbxOperacao"));
    cbxOperacao->addItems({QStringLiteral("Saída"), QStringLiteral("Entrada")});
    // The field name is spelled OPERCAO in the dataset and must be used like that. Saída stores S
    // and Entrada stores E.
    FieldBinding::bind(cbxOperacao, ds, QStringLiteral("OPERCAO"),
                       {QStringLiteral("S"), QStringLiteral("E")});
    rotulo(QStringLiteral("Operação"), 2, 3);
    grade->addWidget(cbxOperacao, 3, 3);

    using ReferenceRegistry::edit;
    // The four rates share grid row 4 and differ by column; typed values are bounded to 0 through
    // 999.
    auto taxa = [&](const char *name, const char *field, const QString &caption, int c) {
        QLineEdit *e = edit(grade, 4, c, name, ds, field, caption, 120);
        EntryBehaviour::typedNumberWithin(e, 0, 999, 2);
        return e;
    };
    DBEditAliqInterna = taxa("DBEditAliqInterna", "ALIQUOTA_INTERNA",
                             QStringLiteral("Aliquota Interna"), 0);
    DBEditAliqInterestadual = taxa("DBEditAliqInterestadual", "ALIQUOTA_INTERESTADUAL",
                                   QStringLiteral("Aliquota Interestadual"), 1);
    DBEditMVA = taxa("DBEditMVA", "MVA_IVA", QStringLiteral("MVA / IVA"), 2);
    DBEditMVAAjustado = taxa("DBEditMVAAjustado", "MVA_IVA_AJUSTADO",
                             QStringLiteral("MVA / IVA Ajustado"), 3);
    // The value is derived, and CalculaMVAAjustado would overwrite anything typed here.
    DBEditMVAAjustado->setReadOnly(true);
    // editingFinished comes on Enter or when the field loses focus, not with each key, so the
    // calculation does not run on half-typed numbers. It can also come while a record is merely
    // viewed, which CalculaMVAAjustado filters out.
    for (QLineEdit *e : {DBEditAliqInterna, DBEditAliqInterestadual, DBEditMVA})
        Handlers::connect(e, &QLineEdit::editingFinished, this, [this] { CalculaMVAAjustado(); });
    grade->setColumnStretch(4, 1);
    grade->setRowStretch(6, 1);
}

void TfCad_Tributos_NCM_Estados::FormShow()
{
    TfFormBase::FormShow();
    // Both lists feed the combos. They are shared, so they are opened just if closed, and what is
    // already loaded is kept.
    if (!productsData().cdsProduto_ncm_sh->active())
        productsData().cdsProduto_ncm_sh->open();
    if (!taxData().cdsUF->active())
        taxData().cdsUF->open();
    const QString uf = TConfiguracao_NFe_NFCe::GetInstance()->Emit_UF();
    iCodigoUFOrigem = referenceLookups().Retorna_Codigo_da_UF(uf);
    // Code 0 means the company's state was not recognised. After the warning the origin box and
    // its label are left unfilled.
    if (iCodigoUFOrigem == 0) {
        Messages::warning(QStringLiteral("Atenção...\nErro no cadastro da Empresa, UF cadastrada "
                                         "com erro : Código UF = 0"));
        return;
    }
    edtUFOrigem->setText(uf);
    ClientDataSet *ufs = taxData().cdsUF;
    // Finding the row moves the shared list's cursor to it. With ESTADO "Goiás" and region 5 the
    // label reads "Goiás  -  Região: 5"; if the code is not in the list, the label keeps its text.
    if (ufs->locate(QStringLiteral("ID"), iCodigoUFOrigem))
        LUFOrigem->setText(ufs->fieldByName(QStringLiteral("ESTADO"))->asString()
                           + QStringLiteral("  -  Região: ")
                           + ufs->fieldByName(QStringLiteral("ID_UF_REGIAO"))->asString());
}

void TfCad_Tributos_NCM_Estados::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    // This record uses none of the extra tabs, so they are hidden after the base step has prepared
    // the page.
    PaginaExtra->setVisible(false);
}

void TfCad_Tributos_NCM_Estados::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    ClientDataSet *ds = DsPrinc();
    // The defaults are the stored codes, so the combos show Jurídica and Saída.
    ds->fieldByName(QStringLiteral("TIPO_PESSOA"))->setValue(QStringLiteral("J"));
    ds->fieldByName(QStringLiteral("OPERCAO"))->setValue(QStringLiteral("S"));
    // Starting from 0 gives the calculation numbers to work with, but ac_salvarExecute refuses a
    // zero in either aliquota, so the user has to fill in both.
    for (const char *campo :
         {"ALIQUOTA_INTERNA", "ALIQUOTA_INTERESTADUAL", "MVA_IVA", "MVA_IVA_AJUSTADO"})
        ds->fieldByName(QString::fromLatin1(campo))->setValue(0);
    // The origin is set just here on this screen, since its box is read-only and not bound to the
    // field.
    ds->fieldByName(QStringLiteral("ID_UF_ORIGEM"))->setValue(iCodigoUFOrigem);
    dblUFDestino->setFocus();
}

void TfCad_Tributos_NCM_Estados::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    dblUFDestino->setFocus();
}

void TfCad_Tributos_NCM_Estados::CalculaMVAAjustado()
{
    ClientDataSet *ds = DsPrinc();
    // A field cannot be set while the dataset is just browsing, and viewing a record must not
    // change it.
    if (ds->state() == DataSetState::Browse)
        return;
    // The interstate rate goes before the internal one. Both are plain numbers, so swapping them
    // would still compile and feed the formula the wrong rates.
    ds->fieldByName(QStringLiteral("MVA_IVA_AJUSTADO"))
        ->setValue(MvaAjustado(valorTributo("MVA_IVA"), valorTributo("ALIQUOTA_INTERESTADUAL"),
                               valorTributo("ALIQUOTA_INTERNA")));
}

// Checks run in order and the first that fails ends the save, so the user sees one message at a
// time and the record stays open for correction.
void TfCad_Tributos_NCM_Estados::ac_salvarExecute()
{
    ClientDataSet *ds = DsPrinc();
    // Warns, puts the cursor on the field at fault and aborts. The abort leaves the whole method,
    // which is why the checks below need no return after calling it.
    auto recusa = [](const QString &texto, QWidget *campo) {
        Messages::warning(QStringLiteral("Atenção...\n") + texto);
        campo->setFocus();
        abortSilently();
    };
    // Origin 35 with destination 35 is refused; 35 with 33 passes on to the next check.
    if (ds->fieldByName(QStringLiteral("ID_UF_ORIGEM"))->asInteger()
        == ds->fieldByName(QStringLiteral("ID_UF_DESTINO"))->asInteger())
        recusa(QStringLiteral("Não é permitido UF - Origem em Destino iguais."), dblUFDestino);
    if (ds->fieldByName(QStringLiteral("ID_NCM_SH"))->isNull())
        recusa(QStringLiteral("É necessário informar um NCM."), dblNCM);
    // Refuses the zero a new record starts with as well as negative values; 0.5 would pass.
    if (valorTributo("ALIQUOTA_INTERNA") <= 0)
        recusa(QStringLiteral("É necessário informar uma Aliquota Interna, e não pode ser zero."),
               DBEditAliqInterna);
    if (valorTributo("ALIQUOTA_INTERESTADUAL") <= 0)
        recusa(QStringLiteral("É necessário informar uma Aliquota Interestadual, e não pode ser "
                              "zero."),
               DBEditAliqInterestadual);
    // Calculated once more so that the stored value fits the rates being saved, even if no field
    // reported the end of an edit since they last changed.
    CalculaMVAAjustado();
    TfFormBase::ac_salvarExecute();
}

// The initialiser does the registering, during static initialisation and before a screen can be
// asked for.
static const bool registeredTfCad_Tributos_NCM_Estados = ScreenRegistry::add<TfCad_Tributos_NCM_Estados>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCad_Tributos_NCM_Estados = ScreenRights::declararEscritas("TfCad_Tributos_NCM_Estados", {});
