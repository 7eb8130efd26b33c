#pragma once

#include "core/FormBase.h"

#include <utility>
#include <vector>

class PathEdit;
class TEmpresaDados;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class RadioGroup;

// The registry of the companies one installation serves (EMPRESA) with each company's
// electronic-invoice settings (NFE_CONFIGURACAO): tax identifiers, logo, the NF-e, NFC-e and
// certificate tabs, the folder tree of its XML files, and the rows every new company needs,
// seeded when one is saved for the first time.
class TfCadEmpresa : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadEmpresa(QWidget *owner = nullptr);
    ~TfCadEmpresa() override;

    // The company's own tab (tshCadastroExtra): its fields and logo.
    TEmpresaDados *pnlDados;

    // "Configura Dados NF-e" (tshHistorio) --------------------------------------------------
    QComboBox *cbVersaoProcessoEmissao;
    PathEdit *edt_caminho_salvar_xml;
    RadioGroup *rgFormatoDanfe, *rgProcessoEmissao, *rgTipoEmissao, *rgAmbiente, *rgVisualizar;
    QComboBox *cbWebServiceUF;
    QLineEdit *DBEditProxyHost, *DBEditProxyPorta, *DBEditProxyUsuario, *DBEditProxySenha;
    QLineEdit *DBEditSMTP, *DBEditEmailPorta, *DBEditEmailUsuario, *DBEditEmailSenha,
        *DBEditEmailAssunto;
    QPlainTextEdit *DBMemoEmailTexto;
    QCheckBox *DBCheckBoxEmailSSL;
    QLineEdit *DBEditCSCToken, *DBEditCSC;
    QLabel *lblVincoKeyEmpresa;
    QLineEdit *DBEditVincoKeyEmpresa;

    // "Configurações NF-e / NFC-e ( Funcional Vendas )" (tshConfigura_Outros) --------------
    QWidget *tshConfigura_Outros;
    RadioGroup *DBRadioGroupTipoRegime;
    QLineEdit *DBEditAliqICMS, *DBEditAliqPIS, *DBEditAliqCOFINS, *DBEditNomePais,
        *DBEditCodigoPais, *DBEditCNAE;
    RadioGroup *DBRadioGroup_Usar_NFCe, *DBRadioGroup_Usar_NFe_Direto;
    QPlainTextEdit *DBMemoInfoCompl;
    QGroupBox *gbVincoKeys;

    // "Configurações NF-e Tuca" (TabTuca) ----------------------------------------------------
    QWidget *TabTuca;
    QLineEdit *DBEditCertSerie, *DBEditCertSenha;
    PathEdit *edt_caminho_certificado_digital, *edt_caminho_logomarca, *edt_caminho_schema,
        *edt_caminho_arquivo_danfe, *edt_caminho_salvar_pdf;
    QToolButton *SpeedButton1, *sbbtnLogoMarca;
    QCheckBox *DBCheckBoxSalvarXML;
    QComboBox *cbSSLLib, *cbCryptLib, *cbHttpLib, *cbXmlSignLib, *cbSSLType;

public slots:
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void DBEditCNPJExit();
    void DBEditNomeExit();
    void dblIDMunicipioExit();
    void tshCadastroExtraShow();
    void tshHistorioShow();
    void TabTucaShow();
    void SpeedButton1Click();
    void sbbtnLogoMarcaClick();
    void sbInserirFotoClick();
    void sbExcluirFotoClick();

private:
    QWidget *buildNFe();
    QWidget *buildOutros();
    QWidget *buildTuca();
    QLineEdit *edit(QWidget *parent, const char *name, const char *field, ClientDataSet *ds);
    // A password box over a sealed column: it never shows the stored value, and left empty it
    // keeps it.
    QLineEdit *caixaSecreta(QWidget *parent, const char *name, int maxLength);
    std::vector<std::pair<QLineEdit *, const char *>> caixasSecretas() const;
    void limpaSegredos();
    // Says in each empty box whether a value is stored.
    void mostraSegredosGravados();
    void habilitaAbas(bool sim);
    // Selects the company's NF-e row, unless a row of it is being inserted or edited here.
    void selecionaConfigNFe();
    void preencheCaminhos();
    void gravaCaminhos();
    void preencheBibliotecas();
    void criaPastas(const QString &raiz);
    // What a new company needs: the current company's general settings, the placeholder rows
    // that other rows point to, and the customers and sellers it shares.
    void semeiaNovaEmpresa(int idNova);
};
