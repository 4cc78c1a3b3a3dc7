#pragma once

#include <span>

#include "gesnpx/identity.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/window/DialogTemplate.h"

// The settings dialog's template and the initial entries of its lists, both numbered
// gesnpx::kSettingsTemplateId.

extern const DialogTemplate kSettingsTemplate;
extern const DialogInit kSettingsLists;

// The module's resource table for the framework's resource search.
std::span<const Resource> ModuleResources() noexcept;
