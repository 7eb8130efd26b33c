#pragma once

#include "dfe/services/integrator/ComandoIntegrador.h"

#include <QString>

// The documents of the VFP-e payment validator that travel through the payment integrator:
// four requests the caller fills (payment, payment status, validator status, fiscal answer)
// and the four answers the integrator returns. A request gives its command XML in
// AsXMLString; an answer parses the text assigned to XML.

// A payment to validate.
class TEnviarPagamento
{
public:
    int Identificador = 0;
    QString ChaveAcessoValidador;
    QString ChaveRequisicao;
    QString Estabelecimento;
    QString SerialPOS;
    QString CNPJ;
    double IcmsBase = 0;
    double ValorTotalVenda = 0;
    bool HabilitarMultiplosPagamentos = false;
    bool HabilitarControleAntiFraude = false;
    QString CodigoMoeda;
    bool EmitirCupomNFCE = false;
    QString OrigemPagamento;

    // The validator key whose validator takes ValorTotalVenda as text with a decimal comma
    // (every other key gets a number with two decimals); a setting, compared exactly.
    static QString ChaveValidadorValorTexto;

    void Clear();
    QString AsXMLString() const;
    // Reads a flat payment XML: session, keys, establishment, CNPJ, POS serial and the two
    // amounts; the other fields stay cleared.
    void SetAsXMLString(const QString &AValue);
};

// The status of a card payment (with the card data the integrator needs).
class TStatusPagamento
{
public:
    int Identificador = 0;
    QString ChaveAcessoValidador;
    QString CodigoAutorizacao;
    QString Bin;
    QString DonoCartao;
    QString DataExpiracao;
    QString InstituicaoFinanceira;
    int Parcelas = 0;
    QString CodigoPagamento;
    double ValorPagamento = 0;
    int IDFila = 0;
    QString Tipo;
    int UltimosQuatroDigitos = 0;

    void Clear();
    QString AsXMLString() const;
};

class TVerificarStatusValidador
{
public:
    int Identificador = 0;
    QString ChaveAcessoValidador;
    int IDFila = 0;
    QString CNPJ;

    void Clear();
    QString AsXMLString() const;
};

class TRespostaFiscal
{
public:
    int Identificador = 0;
    QString ChaveAcessoValidador;
    int IDFila = 0;
    QString ChaveAcesso;
    QString Nsu;
    QString NumerodeAprovacao;
    QString Bandeira;
    QString Adquirente;
    QString CNPJ;
    QString ImpressaoFiscal;
    QString NumeroDocumento;

    void Clear();
    QString AsXMLString() const;
};

class TRespostaPagamento
{
public:
    TIntegradorResposta IntegradorResposta;
    int IDPagamento = 0;
    QString Mensagem;
    QString StatusPagamento;
    QString Retorno;

    void Clear();
    QString XML() const { return FXML; }
    // Clears the answer and reads the text.
    void SetXML(const QString &AValue);

private:
    QString FXML;
};

class TRespostaStatusPagamento
{
public:
    TIntegradorResposta IntegradorResposta;
    QString Retorno;

    void Clear();
    QString XML() const { return FXML; }
    void SetXML(const QString &AValue);

private:
    QString FXML;
};

class TRespostaVerificarStatusValidador
{
public:
    TIntegradorResposta IntegradorResposta;
    QString CodigoAutorizacao;
    QString Bin;
    QString DonoCartao;
    QString DataExpiracao;
    QString InstituicaoFinanceira;
    int Parcelas = 0;
    int UltimosQuatroDigitos = 0;
    QString CodigoPagamento;
    double ValorPagamento = 0;
    int IDFila = 0;
    QString Tipo;
    QString Retorno;

    void Clear();
    QString XML() const { return FXML; }
    void SetXML(const QString &AValue);

private:
    QString FXML;
};

class TRetornoRespostaFiscal
{
public:
    TIntegradorResposta IntegradorResposta;
    QString IdRespostaFiscal;

    void Clear();
    QString XML() const { return FXML; }
    void SetXML(const QString &AValue);

private:
    QString FXML;
};
