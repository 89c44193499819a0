#include "mouse/app/ButtonAssigner.h"

namespace mouse {
namespace {

int primaryCount(const MouseProfile& profile, int buttons) {
    int count = 0;
    for (int i = 0; i < buttons; ++i)
        if (profile.buttonCodes[static_cast<size_t>(i)] == 1)
            ++count;
    return count;
}

} // namespace

ButtonAssigner::ButtonAssigner(ProfileStore& store, const ProductInfo& product)
    : m_store(store), m_product(product) {}

// Only a change of the one button that still holds the primary function can leave the
// mouse without one; asking about any other button would only be in the user's way. A
// profile without any primary button gets it back through the rule after the assignment.
bool ButtonAssigner::needsConfirmation(int button) const {
    if (button < 0 || button >= m_product.buttonCount)
        return false;
    const MouseProfile profile = m_store.profile();
    return profile.buttonCodes[static_cast<size_t>(button)] == 1 &&
           primaryCount(profile, m_product.buttonCount) == 1;
}

ButtonAssigner::Result ButtonAssigner::assign(int button, int32_t code, const Confirm& confirm) {
    if (button < 0 || button >= m_product.buttonCount)
        return Result::NoSuchButton;
    if (needsConfirmation(button) && confirm && !confirm())
        return Result::Cancelled;
    m_store.update([&](MouseProfile& profile) {
        profile.buttonCodes[static_cast<size_t>(button)] = code;
        if (primaryCount(profile, m_product.buttonCount) > 0)
            return;
        const int heir = button + 1 < m_product.buttonCount ? button + 1 : button;
        profile.buttonCodes[static_cast<size_t>(heir)] = 1;
    });
    return Result::Assigned;
}

} // namespace mouse
