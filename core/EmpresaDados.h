#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The company's own fields (identity, address, documents, communication, contacts and logo)
// bound to the client module's cdsEmpresa: the record tab of the company registry and the
// body of first-run setup. The screens connect the exits and buttons to their handlers, which
// call the checks and steps below.
class TEmpresaDados : public QWidget
{
    Q_OBJECT
public:
    explicit TEmpresaDados(QWidget *parent = nullptr);

    // The largest logo accepted, in bytes.
    static constexpr qint64 kMaxLogoBytes = 101999;

    QLineEdit *DBEditID, *DBEditNome, *DBEditRazao, *DBEditEndereco, *DBEditNumero,
        *DBEditComplemento, *DBEditBairro, *DBEditUF, *DBEditCEP, *DBEditCNPJ,
        *DBEditInscMunicipal, *DBEditInscEstadual, *DBEditDataAlt, *DBEditDtCadastro;
    QComboBox *dblIDMunicipio;
    QLineEdit *DBEditFone1, *DBEditFone2, *DBEditFax1, *DBEditFax2, *DBEditCelular1,
        *DBEditCelular2, *DBEditEmail1, *DBEditEmail2, *DBEditContato1, *DBEditContato2,
        *DBEditContato3;
    QCheckBox *DBCheckBoxAtivo;
    QLabel *DBImageLogo;
    QLineEdit *DBEditLogoSize;
    QToolButton *sbInserirFoto, *sbExcluirFoto;

    // The typed CNPJ: empty, or with valid check digits; an invalid one is refused with its
    // message (focus back on it, the handler ends). Answers whether one was typed.
    bool VerificaCNPJ();
    // "Nome Fantasia" into "Razão Social".
    void CopiaNomeParaRazao();
    // The chosen municipality's state into UF; an invalid one is said, not refused.
    void CopiaUFdoMunicipio();
    // The required fields of a save, in order: CNPJ, CEP, names, municipality, then the tax
    // regime (whose control the screen gives). The first one missing ends the handler.
    void VerificaObrigatorios(QWidget *regime);
    // A JPEG file into LOGO and its size, in kilobytes of 1000 bytes, into LOGO_SIZE; a file
    // above kMaxLogoBytes is refused. Nothing when the dialog is cancelled.
    void InserirLogo();
    void ExcluirLogo();
    void MostraLogo();

    // The PIS and COFINS rates of cdsEmpresa's record in edit, as its tax regime (TIPO_REGIME)
    // has them: none under the Simples Nacional, within or above its sublimit ("S", "P"),
    // where both are paid in the single monthly collection and the documents carry no rate;
    // the non-cumulative 1.65 % and 7.6 % of the normal regime ("R"), which a company taxed on
    // presumed profit changes to its own.
    static void AliquotasDoRegime();
};
