#pragma once
#include <QString>
#include <stdexcept>

// An error raised with a text meant for the operator; what() holds it as UTF-8.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A text that does not read as the number or date asked for.
class ConversionError : public AppError
{
public:
    using AppError::AppError;
};
