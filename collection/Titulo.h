#pragma once

#include "collection/BoletoTypes.h"
#include "collection/OnDemand.h"
#include "collection/Sacado.h"
#include "platform/Currency.h"

#include <QAnyStringView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QImage;
class TTucaBoleto;
class TTucaTitulo;

// A text property of a title: the value written, or characters that the list of titles keeps
// for a return (TListadeBoletos::keepText), made into the text the first time it is read.
class TTucaTituloTexto
{
public:
    const QString &get() const
    {
        if (m_kept) [[unlikely]]
            make();
        return m_text;
    }
    void set(const QString &value)
    {
        m_text = value;
        m_kept = nullptr;
    }
    // The characters must stay where they are while the title lives.
    void keep(QStringView chars)
    {
        m_text = QString();
        m_kept = chars.utf16();
        m_size = qint32(chars.size());
    }

private:
    void make() const;

    mutable QString m_text;
    mutable const char16_t *m_kept = nullptr;
    qint32 m_size = 0;
};

// How a title was paid, as a return file tells it.
class TTucaTituloLiquidacao
{
public:
    int Banco = 0;
    QString Agencia;
    QString Origem;
    QString FormaPagto;
};

// The occurrence of a title: a remittance instruction or what a return file reported. Its
// code and text come from the bank selected at the moment they are read.
class TTucaOcorrencia
{
public:
    explicit TTucaOcorrencia(TTucaTitulo *owner) : m_titulo(owner) {}

    TTucaTipoOcorrencia Tipo = TTucaTipoOcorrencia::toRemessaRegistrar;

    QString Descricao() const;
    QString CodigoBanco() const;

    // The occurrence code exactly as a return file gave it. When the bank has no text for the
    // occurrence, the description says that this code is unknown instead of borrowing the
    // text of another occurrence.
    const QString &codeRead() const { return m_codeRead.get(); }
    void setCodeRead(const QString &code) { m_codeRead.set(code); }
    // The same from a return's line, kept by the title list.
    void keepCodeRead(QAnyStringView code);

private:
    TTucaTitulo *m_titulo;
    TTucaTituloTexto m_codeRead;
};

// One title: a receivable collected through the bank. Plain properties are public members;
// those whose writers apply a rule are a getter and a setX(), and those a return seldom fills
// (the payer, messages, instructions) are an accessor to a part made when first written. The bank (and, for the nosso
// número, the carteira and the payee's convênio) must be set before the values it sizes.
class TTucaTitulo
{
public:
    explicit TTucaTitulo(TTucaBoleto *owner);
    TTucaTitulo(const TTucaTitulo &) = delete;
    TTucaTitulo &operator=(const TTucaTitulo &) = delete;

    TTucaBoleto *TucaBoleto() const { return m_boleto; }

    QString LocalPagamento;
    QDate DataDocumento;
    QString EspecieDoc = QStringLiteral("DM");
    TTucaAceiteTitulo Aceite = TTucaAceiteTitulo::atNao;
    QDateTime DataProcessamento;
    TTucaCarteiraEnvio CarteiraEnvio = TTucaCarteiraEnvio::tceCedente;
    TTucaCodigoDesconto CodigoDesconto = TTucaCodigoDesconto::cdSemDesconto;
    TTucaCodigoJuros CodigoMoraJuros = TTucaCodigoJuros::cjValorDia;
    TTucaCodigoMulta CodigoMulta = TTucaCodigoMulta::cmValorFixo;
    TTucaCodigoNegativacao CodigoNegativacao = TTucaCodigoNegativacao::cnNenhum;
    QString CodigoLiquidacao;
    QString CodigoLiquidacaoDescricao;
    bool Verso = false;
    TTucaOcorrencia OcorrenciaOriginal{this};
    TTucaTipoDesconto TipoDesconto = TTucaTipoDesconto::tdNaoConcederDesconto;
    TTucaTipoDesconto TipoDesconto2 = TTucaTipoDesconto::tdNaoConcederDesconto;
    QDate DataOcorrencia;
    QDate DataCredito;
    QDate DataAbatimento;
    QDate DataDesconto;
    QDate DataDesconto2;
    QDate DataMoraJuros;
    QDate DataMulta;
    QDate DataBaixa;
    QDate DataLimitePagto;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorDesconto2;
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    Currency ValorPago;
    Currency ValorRecebido;
    double PercentualMulta = 0;
    bool MultaValorFixo = false;
    Currency ValorDescontoAntDia;
    TTucaTipoImpressao TipoImpressao = TTucaTipoImpressao::tipNormal;
    TTucaTituloLiquidacao Liquidacao;
    TTucaCaracTitulo CaracTitulo = TTucaCaracTitulo::tcSimples;

    // Texts that a return reads from every detail: kept by the title list as characters and
    // made into text when first read (keepX, for return readers), or written (setX).
    const QString &NumeroDocumento() const { return m_numeroDocumento.get(); }
    void setNumeroDocumento(const QString &value) { m_numeroDocumento.set(value); }
    void keepNumeroDocumento(QAnyStringView chars);
    const QString &SeuNumero() const { return m_seuNumero.get(); }
    void setSeuNumero(const QString &value) { m_seuNumero.set(value); }
    void keepSeuNumero(QAnyStringView chars);

    // The motives of the occurrence as the return gave them, and their texts. A return reader
    // hands each motive to keepMotivo, which leaves it with the list of titles until the
    // lists are first reached.
    QStringList &MotivoRejeicaoComando()
    {
        makeMotivos();
        return m_motivos;
    }
    const QStringList &MotivoRejeicaoComando() const
    {
        makeMotivos();
        return m_motivos;
    }
    QStringList &DescricaoMotivoRejeicaoComando()
    {
        makeMotivos();
        return m_descricoesMotivos;
    }
    const QStringList &DescricaoMotivoRejeicaoComando() const
    {
        makeMotivos();
        return m_descricoesMotivos;
    }
    void keepMotivo(const QString &codigo, const QString &descricao);

    // The payer, the messages and instructions of the boleto and the texts only a remittance or
    // a printed boleto uses: made when first written (a title read from a return seldom has
    // any of them), read as empty before.
    TTucaSacado &Sacado()
    {
        makeSacado();
        return m_sacado.get();
    }
    const TTucaSacado &Sacado() const
    {
        makeSacado();
        return m_sacado.get();
    }
    // The payer as a return gives it: its kind, document and name, kept by the list of titles
    // as characters (the name and document of thousands of payers, few of them ever read) and
    // made into the payer's part when Sacado() is first reached. A null document (not an
    // empty one) leaves the payer's document as it is.
    void keepSacado(TTucaPessoa pessoa, QAnyStringView documento, QAnyStringView nome);
    QString &UsoBanco() { return m_frio.get().UsoBanco; }
    const QString &UsoBanco() const { return m_frio.get().UsoBanco; }
    QString &EspecieMod() { return m_frio.get().EspecieMod; }
    const QString &EspecieMod() const { return m_frio.get().EspecieMod; }
    QStringList &Mensagem() { return m_frio.get().Mensagem; }
    const QStringList &Mensagem() const { return m_frio.get().Mensagem; }
    QStringList &Informativo() { return m_frio.get().Informativo; }
    const QStringList &Informativo() const { return m_frio.get().Informativo; }
    QString &Instrucao1() { return m_frio.get().Instrucao1; }
    const QString &Instrucao1() const { return m_frio.get().Instrucao1; }
    QString &Instrucao2() { return m_frio.get().Instrucao2; }
    const QString &Instrucao2() const { return m_frio.get().Instrucao2; }
    QString &Instrucao3() { return m_frio.get().Instrucao3; }
    const QString &Instrucao3() const { return m_frio.get().Instrucao3; }
    QStringList &Detalhamento() { return m_frio.get().Detalhamento; }
    const QStringList &Detalhamento() const { return m_frio.get().Detalhamento; }
    QString &ArquivoLogoEmp() { return m_frio.get().ArquivoLogoEmp; }
    const QString &ArquivoLogoEmp() const { return m_frio.get().ArquivoLogoEmp; }
    QString &Competencia() { return m_frio.get().Competencia; }
    const QString &Competencia() const { return m_frio.get().Competencia; }
    QString &Referencia() { return m_frio.get().Referencia; }
    const QString &Referencia() const { return m_frio.get().Referencia; }
    QString &Versao() { return m_frio.get().Versao; }
    const QString &Versao() const { return m_frio.get().Versao; }
    QString &TextoLivre() { return m_frio.get().TextoLivre; }
    const QString &TextoLivre() const { return m_frio.get().TextoLivre; }

    // Due date and protest: Vencimento, DataProtesto, DiasDeProtesto and TipoDiasProtesto are
    // kept consistent with each other after every write (business days are Monday to Friday).
    const QDate &Vencimento() const { return m_vencimento; }
    void setVencimento(const QDate &value);
    const QDate &DataProtesto() const { return m_dataProtesto; }
    void setDataProtesto(const QDate &value);
    int DiasDeProtesto() const { return m_diasDeProtesto; }
    void setDiasDeProtesto(int value);
    TTucaTipoDiasIntrucao TipoDiasProtesto() const { return m_tipoDiasProtesto; }
    void setTipoDiasProtesto(TTucaTipoDiasIntrucao value);

    // Only the digits are kept, zero-filled to the bank's maximum for this carteira and
    // convênio; a longer number raises "Tamanho Máximo do Nosso Número é: <n>".
    const QString &NossoNumero() const { return m_nossoNumero.get(); }
    void setNossoNumero(const QString &value);
    // The same from a return's line, kept by the list of titles as characters (the rule is
    // the same) and made into text when first read.
    void keepNossoNumero(QAnyStringView value);
    // A number is zero-filled to the bank's carteira size; other texts are kept as written.
    const QString &Carteira() const { return m_carteira; }
    void setCarteira(const QString &value);
    // The same from a return's line.
    void setCarteira(QAnyStringView value);
    // Accepted only when the bank lists it.
    const QString &CodigoMora() const { return m_codigoMora; }
    void setCodigoMora(const QString &value);
    const QString &CodigoGeracao() const { return m_codigoGeracao; }
    void setCodigoGeracao(const QString &value);
    // Rounded to whole cents, an exact half cent to the even cent.
    Currency ValorDocumento() const { return m_valorDocumento; }
    void setValorDocumento(Currency value);
    // In a booklet (carnê) the installment may not exceed the total: write the total first.
    int Parcela() const { return m_parcela; }
    void setParcela(int value);
    int TotalParcelas() const { return m_totalParcelas; }
    void setTotalParcelas(int value);

    // Loads the payee's logo into the picture when its file exists; otherwise leaves it.
    void CarregaLogoEmp(QImage &pictureLogo) const;

private:
    void makeMotivos() const
    {
        if (m_motivosKept) [[unlikely]]
            makeKeptMotivos();
    }
    void makeKeptMotivos() const;
    void makeSacado() const
    {
        if (m_sacadoKept) [[unlikely]]
            makeKeptSacado();
    }
    void makeKeptSacado() const;

    struct Frio
    {
        QString UsoBanco;
        QString EspecieMod;
        QStringList Mensagem;
        QStringList Informativo;
        QString Instrucao1;
        QString Instrucao2;
        QString Instrucao3;
        QStringList Detalhamento;
        QString ArquivoLogoEmp;
        QString Competencia;
        QString Referencia;
        QString Versao;
        QString TextoLivre;
    };

    void AjustarDiasProtesto();
    bool isBooklet() const;

    TTucaBoleto *m_boleto;
    QDate m_vencimento;
    QDate m_dataProtesto;
    int m_diasDeProtesto = 0;
    TTucaTipoDiasIntrucao m_tipoDiasProtesto = TTucaTipoDiasIntrucao::diCorridos;
    TTucaTituloTexto m_nossoNumero;
    QString m_carteira;
    QString m_codigoMora;
    QString m_codigoGeracao = QStringLiteral("2");
    Currency m_valorDocumento;
    int m_parcela = 0;
    int m_totalParcelas = 0;
    // Apart: the returns that give the payer give none of the rest.
    mutable QStringList m_motivos;
    mutable QStringList m_descricoesMotivos;
    // Motives kept by the list of titles: how many, from which.
    mutable quint32 m_motivosAt = 0;
    mutable quint32 m_motivosKept = 0;
    TTucaTituloTexto m_numeroDocumento;
    TTucaTituloTexto m_seuNumero;
    // The payer's characters kept for keepSacado: the document, then the name.
    mutable const char16_t *m_sacadoKept = nullptr;
    quint16 m_sacadoDocumento = 0; // kNoDocument: none given
    quint16 m_sacadoNome = 0;
    TTucaPessoa m_sacadoPessoa = TTucaPessoa::pFisica;
    static constexpr quint16 kNoDocument = 0xFFFF;
    mutable OnDemand<TTucaSacado> m_sacado;
    OnDemand<Frio> m_frio;
};

// A remittance instruction with its text, for screens that let the user pick one.
struct TTucaOcorrenciaRemessa
{
    TTucaTipoOcorrencia Tipo;
    QString Descricao;
};
using TTucaOcorrenciasRemessa = QList<TTucaOcorrenciaRemessa>;
