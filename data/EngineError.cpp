/*
 * Builds the engine error; the message also becomes std::runtime_error's what() text.
 */
#include "data/EngineError.h"

namespace data {

EngineError::EngineError(int code, const QString& message, int sqliteCode)
    : std::runtime_error(message.toStdString()), m_code(code), m_sqliteCode(sqliteCode), m_message(message)
{ }

}  // namespace data
