#include "collection/Titulo.h"

#include "collection/BoletoFCClass.h"
#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "platform/Exceptions.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace {

bool isBusinessDay(const QDate &d)
{
    return d.dayOfWeek() <= 5;
}

QDate nextBusinessDay(QDate d)
{
    do {
        d = d.addDays(1);
    } while (!isBusinessDay(d));
    return d;
}

QStringView keptByTheList(TTucaBoleto *boleto, QAnyStringView chars)
{
    return boleto->ListadeBoletos().keepText(chars);
}

} // namespace

void TTucaTituloTexto::make() const
{
    m_text = QString(reinterpret_cast<const QChar *>(m_kept), m_size);
    m_kept = nullptr;
}

void TTucaOcorrencia::keepCodeRead(QAnyStringView code)
{
    m_codeRead.keep(keptByTheList(m_titulo->TucaBoleto(), code));
}

void TTucaTitulo::keepNumeroDocumento(QAnyStringView chars)
{
    m_numeroDocumento.keep(keptByTheList(m_boleto, chars));
}

void TTucaTitulo::keepSeuNumero(QAnyStringView chars)
{
    m_seuNumero.keep(keptByTheList(m_boleto, chars));
}

void TTucaTitulo::keepMotivo(const QString &codigo, const QString &descricao)
{
    TListadeBoletos &lista = m_boleto->ListadeBoletos();
    // The motives of a title follow each other in the list's store while no other title's
    // come between them; otherwise they go to the title's own lists.
    if (m_motivosKept == 0 && m_motivos.isEmpty() && m_descricoesMotivos.isEmpty()) {
        m_motivosAt = lista.keepMotive(codigo, descricao);
        m_motivosKept = 1;
    } else if (m_motivosKept > 0 && m_motivosAt + m_motivosKept == lista.keptMotives()) {
        lista.keepMotive(codigo, descricao);
        ++m_motivosKept;
    } else {
        makeMotivos();
        m_motivos << codigo;
        m_descricoesMotivos << descricao;
    }
}

void TTucaTitulo::makeKeptMotivos() const
{
    const TListadeBoletos &lista = m_boleto->ListadeBoletos();
    m_motivos.reserve(m_motivos.size() + m_motivosKept);
    m_descricoesMotivos.reserve(m_descricoesMotivos.size() + m_motivosKept);
    for (quint32 i = 0; i < m_motivosKept; ++i) {
        const auto &[codigo, descricao] = lista.keptMotive(m_motivosAt + i);
        m_motivos << codigo;
        m_descricoesMotivos << descricao;
    }
    m_motivosKept = 0;
}

QString TTucaOcorrencia::Descricao() const
{
    const QString text =
        m_titulo->TucaBoleto()->Banco()->TipoOcorrenciaToDescricao(Tipo);
    if (text.isEmpty() && !codeRead().isEmpty())
        return codeRead() + QStringLiteral("-Ocorrência desconhecida");
    return text;
}

QString TTucaOcorrencia::CodigoBanco() const
{
    const QString code = m_titulo->TucaBoleto()->Banco()->TipoOCorrenciaToCod(Tipo);
    return code.isEmpty() ? codeRead() : code;
}

TTucaTitulo::TTucaTitulo(TTucaBoleto *owner) : m_boleto(owner)
{
    LocalPagamento = owner->Banco()->LocalPagamento();
    DataProcessamento = owner->now();
    const TTucaCedente *cedente = owner->Cedente();
    CarteiraEnvio = cedente->ResponEmissao == TTucaResponEmissao::tbCliEmite
                        ? TTucaCarteiraEnvio::tceCedente
                        : TTucaCarteiraEnvio::tceBanco;
    CaracTitulo = cedente->CaracTitulo;
}

void TTucaTitulo::setVencimento(const QDate &value)
{
    if (value == m_vencimento)
        return;
    m_vencimento = value;
    AjustarDiasProtesto();
}

void TTucaTitulo::setDataProtesto(const QDate &value)
{
    if (value == m_dataProtesto)
        return;
    QDate d = value;
    if (d.isValid() && m_tipoDiasProtesto == TTucaTipoDiasIntrucao::diUteis && !isBusinessDay(d))
        d = nextBusinessDay(d);
    m_dataProtesto = d;
    m_diasDeProtesto = 0;
    AjustarDiasProtesto();
}

void TTucaTitulo::setDiasDeProtesto(int value)
{
    if (value == m_diasDeProtesto)
        return;
    m_diasDeProtesto = value;
    m_dataProtesto = QDate();
    AjustarDiasProtesto();
}

void TTucaTitulo::setTipoDiasProtesto(TTucaTipoDiasIntrucao value)
{
    if (value == m_tipoDiasProtesto)
        return;
    m_tipoDiasProtesto = value;
    if (m_diasDeProtesto > 0)
        m_dataProtesto = QDate();
    AjustarDiasProtesto();
}

void TTucaTitulo::AjustarDiasProtesto()
{
    if (!m_vencimento.isValid())
        return;
    const bool uteis = m_tipoDiasProtesto == TTucaTipoDiasIntrucao::diUteis;
    if (m_dataProtesto.isValid()) {
        if (!uteis) {
            m_diasDeProtesto = Cnab::daysBetween(m_vencimento, m_dataProtesto);
            return;
        }
        int days = 0;
        for (QDate d = m_vencimento.addDays(1); d <= m_dataProtesto; d = d.addDays(1)) {
            if (isBusinessDay(d))
                ++days;
        }
        m_diasDeProtesto = days;
    } else if (m_diasDeProtesto > 0) {
        if (!uteis) {
            m_dataProtesto = m_vencimento.addDays(m_diasDeProtesto);
            return;
        }
        QDate d = m_vencimento;
        for (int i = 0; i < m_diasDeProtesto; ++i)
            d = nextBusinessDay(d);
        m_dataProtesto = d;
    }
}

void TTucaTitulo::setNossoNumero(const QString &value)
{
    const QString digits = Cnab::digits(value);
    const int max = m_boleto->Banco()->CalcularTamMaximoNossoNumero(
        m_carteira, digits, m_boleto->Cedente()->Convenio);
    if (digits.size() > max)
        throw Error(QStringLiteral("Tamanho Máximo do Nosso Número é: %1").arg(max));
    m_nossoNumero = digits.rightJustified(max, '0');
}

void TTucaTitulo::setCarteira(const QString &value)
{
    if (value == m_carteira)
        return;
    const TTucaBanco *banco = m_boleto->Banco();
    m_carteira = Cnab::fitNumber(value, banco->TamanhoCarteira(), QStringLiteral("Carteira"),
                                 banco->Nome());
}

void TTucaTitulo::setCarteira(QAnyStringView value)
{
    // Digits alone, as returns give the carteira: fitted to the bank's size where it lies on
    // the line, and the same text as the title before shared, not made again.
    const int size = m_boleto->Banco()->TamanhoCarteira();
    char16_t chars[16];
    const qsizetype n = value.size();
    bool digitsOnly = n > 0 && n <= qsizetype(std::size(chars));
    value.visit([&](auto v) {
        using View = std::decay_t<decltype(v)>;
        for (qsizetype i = 0; digitsOnly && i < n; ++i) {
            if constexpr (std::is_same_v<View, QStringView>)
                chars[i] = v[i].unicode();
            else
                chars[i] = char16_t(quint8(v.data()[i]));
            digitsOnly = chars[i] >= u'0' && chars[i] <= u'9';
        }
    });
    qsizetype first = 0;
    while (digitsOnly && first < n && chars[first] == u'0')
        ++first;
    if (!digitsOnly || size <= 0 || size > qsizetype(std::size(chars)) || first == n
        || n - first > size) {
        setCarteira(value.toString());
        return;
    }
    char16_t fitted[16];
    std::fill(fitted, fitted + size, u'0');
    std::copy(chars + first, chars + n, fitted + (size - (n - first)));
    m_carteira = m_boleto->ListadeBoletos().shareText(QStringView(fitted, size));
}

void TTucaTitulo::setCodigoMora(const QString &value)
{
    if (value == m_codigoMora)
        return;
    if (value.isEmpty() || !m_boleto->Banco()->CodigosMoraAceitos().contains(value))
        throw Error(
            QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    m_codigoMora = value;
}

void TTucaTitulo::setCodigoGeracao(const QString &value)
{
    if (value == m_codigoGeracao)
        return;
    if (value.isEmpty() || !m_boleto->Banco()->CodigosGeracaoAceitos().contains(value))
        throw Error(QStringLiteral("Código de Geração Inválido!"));
    m_codigoGeracao = value;
}

void TTucaTitulo::setValorDocumento(Currency value)
{
    m_valorDocumento = Currency::fromRaw(Cnab::scaledHalfEven(value, 2) * 100);
}

bool TTucaTitulo::isBooklet() const
{
    const TTucaBoletoFCClass *printer = m_boleto->TucaBoletoFC();
    return printer && printer->LayOut == TTucaBolLayOut::lCarne;
}

void TTucaTitulo::setParcela(int value)
{
    if (value == m_parcela)
        return;
    if (isBooklet() && value > m_totalParcelas) {
        throw Error(QStringLiteral(
            "Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê"));
    }
    m_parcela = value;
}

void TTucaTitulo::setTotalParcelas(int value)
{
    if (value == m_totalParcelas)
        return;
    if (isBooklet() && value < m_parcela) {
        throw Error(QStringLiteral(
            "Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê"));
    }
    m_totalParcelas = value;
}

void TTucaTitulo::CarregaLogoEmp(QImage &pictureLogo) const
{
    if (!ArquivoLogoEmp().isEmpty() && QFileInfo::exists(ArquivoLogoEmp()))
        pictureLogo.load(ArquivoLogoEmp());
}
