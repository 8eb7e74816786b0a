/*
 * Names the values that the host's calls take and return: message box buttons and icons, dialog
 * results, interface languages, palette docking states and error codes.
 */
#pragma once
// The host's enumerations.

namespace adsk {
namespace core {

// Entries without a written value count up from zero in the order listed, so inserting or
// reordering an entry renumbers every later one.
enum MessageBoxButtonTypes {
  OKButtonType,
  OKCancelButtonType,
  RetryCancelButtonType,
  YesNoButtonType,
  YesNoCancelButtonType
};

enum MessageBoxIconTypes { NoIconIconType, QuestionIconType, InformationIconType, WarningIconType, CriticalIconType };

enum DialogResults { DialogError = -1, DialogOK = 0, DialogCancel = 1, DialogYes = 2, DialogNo = 3 };

enum UserLanguages {
  ChinesePRCLanguage,
  ChineseTaiwanLanguage,
  CzechLanguage,
  EnglishLanguage,
  FrenchLanguage,
  GermanLanguage,
  HungarianLanguage,
  ItalianLanguage,
  JapaneseLanguage,
  KoreanLanguage,
  PolishLanguage,
  PortugueseBrazilianLanguage,
  RussianLanguage,
  SpanishLanguage,
  TurkishLanguage
};

enum PaletteDockingStates {
  PaletteDockStateFloating,
  PaletteDockStateTop,
  PaletteDockStateBottom,
  PaletteDockStateLeft,
  PaletteDockStateRight
};

// The gaps keep the general codes at 0 to 7, apart from ClassSpecificError at 100 and
// FunctionSpecificError at 200.
enum GenericErrors {
  Ok = 0,
  UnexpectedError = 1,
  InternalValidationError = 2,
  BadApiCallError = 3,
  UnderlyingObjectDeletedError = 4,
  OperationFailed = 5,
  ExpressionError = 6,
  InvalidGeometryError = 7,
  ClassSpecificError = 100,
  FunctionSpecificError = 200
};

}  // namespace core
}  // namespace adsk
