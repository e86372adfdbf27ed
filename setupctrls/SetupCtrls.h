// The setup controls that the guide is built from.
#pragma once

#include "BoardHighlight.h"
#include "BoardImage.h"
#include "Messages.h"
#include "PopupForm.h"
#include "RadioPanel.h"
#include "SetupSupporter.h"
#include "SupporterForms.h"
#include "SupporterTexts.h"
#include "ThreeJumper.h"
