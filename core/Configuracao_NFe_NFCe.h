#pragma once

#include <QString>
#include <memory>
#include <mutex>

// The issuer configuration: everything a fiscal document needs about the company that emits
// it (registration and address, tax regime and rates, its NF-e settings row, the SAT device of
// this workstation). One for the process, reached through GetInstance and filled for a company
// by Configura_Emissor_Empresa; the values are read-only.
//
// Each load reads through a connection of its own (the "KORVA" database of the connection
// file), fills a copy of the current record and swaps it in under a lock that readers take, so
// a load may run on any thread and a reader never sees one half done. Nothing tells an unloaded
// instance from a company whose settings are empty.
//
// The certificate, e-mail and proxy passwords and the CSC with its identifier are held as
// stored: sealed under the installation's key file (StoredSecrets). Whoever uses one opens it
// with StoredSecrets::reveal at that moment.
class TConfiguracao_NFe_NFCe
{
public:
    // Every value of the configuration at one moment.
    struct Registro
    {
        // the issuer: company row, municipality, general settings
        QString Emit_Fantsia; // trade name
        QString Emit_Razao; // registered company name
        QString Emit_Logradouro;
        QString Emit_Logra_numero;
        QString Emit_Logra_Complemento;
        QString Emit_Bairro;
        QString Emit_CEP; // digits only
        QString Emit_UF; // the state's two letters
        QString Emit_Telefone; // without brackets, dots and hyphens
        QString Emit_Email;
        QString Emit_CNPJ; // digits only
        QString Emit_IE;
        QString Emit_IE_ST;
        QString Emit_IM;
        QString Emit_TipoRegime; // "S" Simples Nacional, "P" above its sublimit, "R" normal regime
        QString Emit_SUFRAMA;
        QString Emit_CRT;
        double Emit_PIS = 0; // percent
        double Emit_COFINS = 0; // percent
        int Emit_CodigoPais = 0;
        QString Emit_Pais;
        QString Emit_CNAE;
        QString Emit_Cidade;
        int Emit_CodigoCidade = 0; // municipality code of fiscal documents
        double Emit_ICMS = 0; // percent
        QString IDKeyEmpresa; // company key at the outside integrator
        QString UsarDescr_Longa_Cupom; // "S": sales show the product's long description
        QString UsarDescr_Longa_NF; // "S": notas show the product's long description
        // NF-e settings of the company
        QString Certificado_Digital_Serie;
        QString Certificado_Digital_Caminho;
        QString Certificado_Digital_Senha; // sealed; never logged or shown
        int Tipo_Emissao = 0;
        int Formato_Impressao_Danfe = 0; // the layout's tpImp code
        int Processo_Emissao = 0; // purpose of the next emission (FinalidadeEmissaoNFe), not loaded
        QString Versao_Processo_Emissao;
        QString Caminho_Logomarca;
        QString Salvar_XML;
        QString Caminho_Salvar_XML;
        QString Caminho_SCHEMAS;
        QString Caminho_Arquivo_DANFE;
        QString Caminho_Salvar_PDF;
        QString WebService_UF;
        int WebService_AMBIENTE = 0; // 1 production, any other value homologation
        QString WebService_Proxy_HOST;
        QString WebService_Proxy_PORTA; // decimal text of the port
        QString WebService_Proxy_USUARIO;
        QString WebService_Proxy_SENHA; // sealed
        QString WebService_Visualizar;
        QString Email_Servidor_SMTP;
        int Email_PORTA = 0;
        QString Email_USUARIO;
        QString Email_SENHA; // sealed
        QString Email_Assunto;
        QString Email_Autentica_SSL;
        QString Email_Texto;
        QString Emit_Usar_NFCe; // "S": the company issues NFC-e
        QString Emit_Usar_NFe_Direto; // "S": the company issues NF-e directly
        QString Emit_Info_Compl_Padrao; // default additional information of a document
        QString IdKeySistemaNFESaida;
        QString IdKeySistemaNFE;
        QString IdKeySistemaNFCE;
        QString IdKeySistemaCCe;
        QString IdKeySistemaCCe_Saida;
        QString Codigo_CSC; // sealed
        QString Codigo_CSC_IdToken; // the CSC's identifier at the tax authority; sealed
        int SSLLib = 0;
        int CryptLib = 0;
        int HttpLib = 0;
        int XMLSignLib = 0;
        int SSLType = 0;
        // the SAT device this workstation uses
        QString ID_Sat;
        QString Descricao_Sat;
        QString Versao_Dados;
        QString CNPJ_Software_House;
        QString Assinatura_AC; // secret
        int Numero_Caixa = 0;
        QString Codigo_Ativacao; // secret
    };

    static TConfiguracao_NFe_NFCe *GetInstance();
    // There is one instance only: asking for another is an error that says how to reach it.
    [[noreturn]] static TConfiguracao_NFe_NFCe *Create();

    // Loads the issuer, the NF-e settings and, on a workstation that uses a SAT
    // (ConfigCaminhos.ini [SAT] USAR_NA_MAQUINA=SIM), the SAT row of ID_SAT. A connection or
    // query failure is an Error and the later loads do not run; a value that cannot be read is
    // told in a message and the values read before it stay. The result carries nothing.
    bool Configura_Emissor_Empresa(int iID_Empresa);
    // The purpose of the document about to be emitted (Processo_Emissao); nothing else.
    bool FinalidadeEmissaoNFe(int iFinalidade);

    // The three loads; a company or row that yields no row keeps every value as it was.
    void CarregarDadosEmitente(int iID_Empresa);
    void CarregarConfiguracaoNFe(int iID_Empresa);
    void CarregarDadosSAT(int iID_Sat);

    // The whole record as it is now (one consistent copy for a reader of many values).
    std::shared_ptr<const Registro> atual() const;

    // The path settings of the NF-e row as this installation reads them. A setting never made
    // (empty, or a path of the Windows program such as the "C:\" a new database once held)
    // is empty for a file, and for the XML and PDF folders the installation's own folder
    // under the program folder, so nothing is ever written outside the installation.
    static QString caminhoGravado(const QString &gravado);
    static QString pastaXML(const QString &gravada);
    static QString pastaPDF(const QString &gravada);
    // Where a setting of these is made, for the messages that stop on one: the company's
    // registry (ribbon "Configurações", "Empresa", changed with "Alterar"), at its tab `aba`.
    static QString TelaDaEmpresa(const QString &aba);

    // --- the issuer ------------------------------------------------------------------------
    QString Emit_Fantsia() const { return atual()->Emit_Fantsia; }
    QString Emit_Razao() const { return atual()->Emit_Razao; }
    QString Emit_Logradouro() const { return atual()->Emit_Logradouro; }
    QString Emit_Logra_numero() const { return atual()->Emit_Logra_numero; }
    QString Emit_Logra_Complemento() const { return atual()->Emit_Logra_Complemento; }
    QString Emit_Bairro() const { return atual()->Emit_Bairro; }
    QString Emit_CEP() const { return atual()->Emit_CEP; }
    QString Emit_UF() const { return atual()->Emit_UF; }
    QString Emit_Telefone() const { return atual()->Emit_Telefone; }
    QString Emit_Email() const { return atual()->Emit_Email; }
    QString Emit_CNPJ() const { return atual()->Emit_CNPJ; }
    QString Emit_IE() const { return atual()->Emit_IE; }
    QString Emit_IE_ST() const { return atual()->Emit_IE_ST; }
    QString Emit_IM() const { return atual()->Emit_IM; }
    QString Emit_TipoRegime() const { return atual()->Emit_TipoRegime; }
    QString Emit_SUFRAMA() const { return atual()->Emit_SUFRAMA; }
    QString Emit_CRT() const { return atual()->Emit_CRT; }
    double Emit_PIS() const { return atual()->Emit_PIS; }
    double Emit_COFINS() const { return atual()->Emit_COFINS; }
    int Emit_CodigoPais() const { return atual()->Emit_CodigoPais; }
    QString Emit_Pais() const { return atual()->Emit_Pais; }
    QString Emit_CNAE() const { return atual()->Emit_CNAE; }
    QString Emit_Cidade() const { return atual()->Emit_Cidade; }
    int Emit_CodigoCidade() const { return atual()->Emit_CodigoCidade; }
    double Emit_ICMS() const { return atual()->Emit_ICMS; }
    QString IDKeyEmpresa() const { return atual()->IDKeyEmpresa; }
    QString UsarDescr_Longa_Cupom() const { return atual()->UsarDescr_Longa_Cupom; }
    QString UsarDescr_Longa_NF() const { return atual()->UsarDescr_Longa_NF; }
    // --- NF-e settings -----------------------------------------------------------------------
    QString Certificado_Digital_Serie() const { return atual()->Certificado_Digital_Serie; }
    QString Certificado_Digital_Caminho() const { return atual()->Certificado_Digital_Caminho; }
    QString Certificado_Digital_Senha() const { return atual()->Certificado_Digital_Senha; }
    int Tipo_Emissao() const { return atual()->Tipo_Emissao; }
    int Formato_Impressao_Danfe() const { return atual()->Formato_Impressao_Danfe; }
    int Processo_Emissao() const { return atual()->Processo_Emissao; }
    QString Versao_Processo_Emissao() const { return atual()->Versao_Processo_Emissao; }
    QString Caminho_Logomarca() const { return atual()->Caminho_Logomarca; }
    QString Salvar_XML() const { return atual()->Salvar_XML; }
    QString Caminho_Salvar_XML() const { return atual()->Caminho_Salvar_XML; }
    QString Caminho_SCHEMAS() const { return atual()->Caminho_SCHEMAS; }
    QString Caminho_Arquivo_DANFE() const { return atual()->Caminho_Arquivo_DANFE; }
    QString Caminho_Salvar_PDF() const { return atual()->Caminho_Salvar_PDF; }
    QString WebService_UF() const { return atual()->WebService_UF; }
    int WebService_AMBIENTE() const { return atual()->WebService_AMBIENTE; }
    QString WebService_Proxy_HOST() const { return atual()->WebService_Proxy_HOST; }
    QString WebService_Proxy_PORTA() const { return atual()->WebService_Proxy_PORTA; }
    QString WebService_Proxy_USUARIO() const { return atual()->WebService_Proxy_USUARIO; }
    QString WebService_Proxy_SENHA() const { return atual()->WebService_Proxy_SENHA; }
    QString WebService_Visualizar() const { return atual()->WebService_Visualizar; }
    QString Email_Servidor_SMTP() const { return atual()->Email_Servidor_SMTP; }
    int Email_PORTA() const { return atual()->Email_PORTA; }
    QString Email_USUARIO() const { return atual()->Email_USUARIO; }
    QString Email_SENHA() const { return atual()->Email_SENHA; }
    QString Email_Assunto() const { return atual()->Email_Assunto; }
    QString Email_Autentica_SSL() const { return atual()->Email_Autentica_SSL; }
    QString Email_Texto() const { return atual()->Email_Texto; }
    QString Emit_Usar_NFCe() const { return atual()->Emit_Usar_NFCe; }
    QString Emit_Usar_NFe_Direto() const { return atual()->Emit_Usar_NFe_Direto; }
    QString Emit_Info_Compl_Padrao() const { return atual()->Emit_Info_Compl_Padrao; }
    QString IdKeySistemaNFESaida() const { return atual()->IdKeySistemaNFESaida; }
    QString IdKeySistemaNFE() const { return atual()->IdKeySistemaNFE; }
    QString IdKeySistemaNFCE() const { return atual()->IdKeySistemaNFCE; }
    QString IdKeySistemaCCe() const { return atual()->IdKeySistemaCCe; }
    QString IdKeySistemaCCe_Saida() const { return atual()->IdKeySistemaCCe_Saida; }
    QString Codigo_CSC() const { return atual()->Codigo_CSC; }
    QString Codigo_CSC_IdToken() const { return atual()->Codigo_CSC_IdToken; }
    int SSLLib() const { return atual()->SSLLib; }
    int CryptLib() const { return atual()->CryptLib; }
    int HttpLib() const { return atual()->HttpLib; }
    int XMLSignLib() const { return atual()->XMLSignLib; }
    int SSLType() const { return atual()->SSLType; }
    // --- SAT device ---------------------------------------------------------------------------
    QString ID_Sat() const { return atual()->ID_Sat; }
    QString Descricao_Sat() const { return atual()->Descricao_Sat; }
    QString Versao_Dados() const { return atual()->Versao_Dados; }
    QString CNPJ_Software_House() const { return atual()->CNPJ_Software_House; }
    QString Assinatura_AC() const { return atual()->Assinatura_AC; }
    int Numero_Caixa() const { return atual()->Numero_Caixa; }
    QString Codigo_Ativacao() const { return atual()->Codigo_Ativacao; }

private:
    TConfiguracao_NFe_NFCe();
    TConfiguracao_NFe_NFCe(const TConfiguracao_NFe_NFCe &) = delete;
    TConfiguracao_NFe_NFCe &operator=(const TConfiguracao_NFe_NFCe &) = delete;

    // A copy of the current record changed by fill and swapped in; the loads run one at a time
    // so none undoes another's values.
    template <typename Fill>
    void alterar(Fill fill);
    void substituir(std::shared_ptr<const Registro> registro);

    mutable std::mutex m_leitura;
    std::mutex m_carga;
    std::shared_ptr<const Registro> m_registro;

    // Tests set values directly through it.
    friend class IssuerConfigurationForTest;
};
