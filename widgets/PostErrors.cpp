/*
 * Installs a table post-error handler that shows the window's own message for a duplicate key or a
 * missing required field, then runs the optional follow-up, and shows the engine's text otherwise.
 */
#include "widgets/PostErrors.h"

#include "data/EngineError.h"
#include "data/Table.h"
#include "platform/Messages.h"

namespace widgets {

void handlePostErrors(data::Table& table, const QString& duplicateKeyMessage, const QString& requiredFieldMessage,
                      std::function<void()> afterOwnMessage)
{
    // Captures by copy, so the messages and callback stay valid after this call returns.
    table.onPostError = [=](data::Table&, const data::EngineError& error) {
        if (error.code() == data::DuplicateKey || error.code() == data::RequiredFieldMissing) {
            platform::messages().error(error.code() == data::DuplicateKey ? duplicateKeyMessage : requiredFieldMessage);
            if (afterOwnMessage)
                afterOwnMessage();
        } else {
            platform::messages().error(error.message());
        }
        return data::PostErrorAction::Abort;
    };
}

}  // namespace widgets
