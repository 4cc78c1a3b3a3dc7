#pragma once

#include <span>

#include "platform/extension/ExtensionModule.h"
#include "platform/window/DialogTemplate.h"

// The settings dialog's template and the initial entries of its lists, both number 7000.
inline constexpr UINT kSettingsTemplateId = 7000;

extern const DialogTemplate kSettingsTemplate;
extern const DialogInit kSettingsLists;

// The module's resource table for the framework's resource search.
std::span<const Resource> ModuleResources() noexcept;
