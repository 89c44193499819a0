#pragma once

#include "mouse/app/ProductInfo.h"
#include "mouse/app/ProfileStore.h"

#include <functional>

namespace mouse {

// Assigning button function codes. Code 1 is the primary (left) button and at least one
// button keeps it: before the function of the only button holding code 1 is changed, the
// caller is asked to confirm (no other change can lose the primary button), and if an assignment leaves no button with code 1,
// the next button (or, for the last button, the button itself) gets it back. The mouse
// receives the change with the next "apply profile".
class ButtonAssigner {
public:
    // Asked before the change when the primary button may be lost; false cancels.
    using Confirm = std::function<bool()>;

    ButtonAssigner(ProfileStore& store, const ProductInfo& product);

    // True when the caller must ask before changing button i.
    bool needsConfirmation(int button) const;
    enum class Result { Assigned, Cancelled, NoSuchButton };
    Result assign(int button, int32_t code, const Confirm& confirm);

private:
    ProfileStore& m_store;
    const ProductInfo& m_product;
};

} // namespace mouse
