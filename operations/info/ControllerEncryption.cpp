/*
 * Publishes a controller's encryption capabilities and state as attributes, taken first from the
 * identify reply and then from a series of encryption sense commands. publishEncryption always
 * writes the capability flags from feature byte 8. Only when the license bit of that byte is set
 * does it go on to the encryption mode, the flags and self-test results packed into the encryption
 * status word, and EncryptionReads. EncryptionReads sends one sense command per step in a fixed
 * order and clears the step's attributes before sending, so a skipped or failed read leaves them
 * absent. Several steps read flags published earlier from the status word or by earlier steps.
 */
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/StringUtils.h"
#include "core/OperationReturn.h"
#include "operations/ExecuteAndReport.h"
#include "operations/info/ControllerPublish.h"
#include "operations/info/ControllerSections.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"
#include "structures/ByteOrder.h"

namespace Operations {
namespace ControllerSections {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using namespace ControllerPublish;

// The recovery question is the first text of its page; the page is read twice.
typedef SenseEncryptionClass<SenseControllerCommand<SetEncryptionRecoveryParamsTrait>, SetEncryptionRecoveryParamsTrait, 3u>
    SenseRecoveryQuestion;
typedef SenseEncryptionClass<SenseControllerCommand<SenseEncryptionLocalKEKCacheAttributesTrait>,
                             SenseEncryptionLocalKEKCacheAttributesTrait, 1u>
    SenseLocalKekCache;
typedef SenseEncryptionClass<SenseControllerCommand<SenseEncryptionBootPasswordStatusTrait>,
                             SenseEncryptionBootPasswordStatusTrait, 6u>
    SenseBootPassword;
typedef SenseEncryptionClass<SenseControllerCommand<SenseEncryptionPasswordStatusTrait>, SenseEncryptionPasswordStatusTrait, 9u>
    SensePasswordStatus;
typedef SenseEncryptionClass<SenseControllerCommand<SenseEncryptionKeyManagerStatusTrait>,
                             SenseEncryptionKeyManagerStatusTrait, 10u>
    SenseKeyManager;
typedef SenseEncryptionClass<SenseControllerCommand<SenseEncryptionBootStatusTrait>, SenseEncryptionBootStatusTrait, 8u>
    SenseBootStatus;
typedef SenseEncryptionClass<SenseControllerCommand<SenseEncryptionIKEKStatusTrait>, SenseEncryptionIKEKStatusTrait, 7u>
    SenseIkekStatus;

// Pairs an attribute name with the bit of a status word that holds it.
struct StatusBit {
    const char* name;
    unsigned bit;
};

// Bits of feature byte 8 of the identify reply; bit 1, the license flag, also decides whether
// publishEncryption goes past the capabilities.
const StatusBit CAPABILITY_BITS[] = {
    {Names::ATTR_NAME_ENCRYPTION_LICENSE_INSTALLED, 1},
    {Names::ATTR_NAME_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED, 2},
    {Names::ATTR_NAME_ENCRYPTION_MERVO_MIXING_SUPPORTED, 3},
    {Names::ATTR_NAME_ENCRYPTION_TEMBLO_MIXING_SUPPORTED, 4},
    {Names::ATTR_NAME_ENCRYPTION_DYNAMIC_ROLES_SUPPORTED, 5},
    {Names::ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED, 6},
};

// The status word is split over three tables because bits 3 to 5 are self-test results, bits 20 to
// 23 a reason code and bit 24 an inverted flag, all handled by publishStatusWord between the
// tables.
const StatusBit STATUS_FLAGS_LOW[] = {
    {Names::ATTR_NAME_ENCRYPTION_ENABLED, 0},
    {Names::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, 2},
};

const StatusBit STATUS_FLAGS_HIGH[] = {
    {Names::ATTR_NAME_ENCRYPTION_IKEY_REKEY_IN_PROGRESS, 8},
    {Names::ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED, 10},
    {Names::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET, 11},
    {Names::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET, 12},
    {Names::ATTR_NAME_ENCRYPTION_FW_LOCKED, 14},
    {Names::ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET, 16},
    {Names::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET, 17},
    {Names::ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD, 18},
    {Names::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, 19},
};

const StatusBit STATUS_FLAGS_TOP[] = {
    {Names::ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED, 25},
    {Names::ATTR_NAME_ENCRYPTION_REMOTE_MODE_KEY_MISMATCH, 26},
    {Names::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET, 27},
    {Names::ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED, 28},
};

// Writes true or false for every entry, so each listed flag is present after the call whatever the
// word holds.
template <std::size_t N>
void publishBits(Core::Device& controller, std::uint32_t word, const StatusBit (&bits)[N])
{
    for (const StatusBit& entry : bits)
        setFlag(controller, entry.name, isBitSet(word, entry.bit));
}

// A self-test result: a set bit reports a failure.
void publishTest(Core::Device& controller, const char* name, std::uint32_t word, unsigned bit, const char* failed,
                 const char* passed)
{
    set(controller, name, isBitSet(word, bit) ? failed : passed);
}

// Indexed by the reason code taken from the status word; codes past the end map to unknown.
const char* const REASONS_TO_FAIL[] = {
    Names::ATTR_VALUE_ENCRYPTION_REASON_RTF_NOT_ME,
    Names::ATTR_VALUE_ENCRYPTION_REASON_RTF_CORRUPT_CSP_NVRAM,
    Names::ATTR_VALUE_ENCRYPTION_REASON_RTF_SRAM_POWER_LOST,
    Names::ATTR_VALUE_ENCRYPTION_REASON_RTF_CACHE_MODULE_CHANGED,
    Names::ATTR_VALUE_ENCRYPTION_REASON_RTF_ZMR_MODE,
};

const char* reasonToFail(std::uint32_t status)
{
    // The code is bits 20 to 23, so 0 to 15. Example: status 0x00300000 gives code 3, the
    // cache-module-changed reason; code 7 is past the five entries and gives unknown.
    const std::uint32_t code = (status >> 20) & 0xFu;
    return code < sizeof REASONS_TO_FAIL / sizeof REASONS_TO_FAIL[0] ? REASONS_TO_FAIL[code]
                                                                      : Names::ATTR_VALUE_ENCRYPTION_REASON_RTF_UNKNOWN;
}

void publishStatusWord(Core::Device& controller, std::uint32_t status)
{
    publishBits(controller, status, STATUS_FLAGS_LOW);
    publishTest(controller, Names::ATTR_NAME_ENCRYPTION_SELFTEST_STATUS, status, 3,
                Names::ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED, Names::ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_PASSED);
    publishTest(controller, Names::ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS, status, 4,
                Names::ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_FAILED, Names::ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_PASSED);
    publishTest(controller, Names::ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS, status, 5,
                Names::ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED, Names::ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_PASSED);
    publishBits(controller, status, STATUS_FLAGS_HIGH);
    set(controller, Names::ATTR_NAME_ENCRYPTION_REASON_RTF, reasonToFail(status));
    // A set bit 24 means volume creation is disabled, hence the negation.
    setFlag(controller, Names::ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED, !isBitSet(status, 24));
    publishBits(controller, status, STATUS_FLAGS_TOP);
}

// Indexed by the low two bits of dwExtraControllerFlags; value 3 has no entry.
const char* const ENCRYPTION_MODES[] = {
    Names::ATTR_VALUE_ENCRYPTION_MODE_BYPASS,
    Names::ATTR_VALUE_ENCRYPTION_MODE_ALTERNATING_BYPASS,
    Names::ATTR_VALUE_ENCRYPTION_MODE_NO_BYPASS,
};

const char* const INITIAL_STATES[] = {
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_APPLICABLE,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NEEDED_BUT_NOT_REQUESTED,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_REQUESTED,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_OBTAINED,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_FOUND,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CONNECTION_ERROR,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_MISMATCH,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_NEEDS_VERIFY,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_VERIFY_IN_PROGRESS,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_VERIFY_FAILED,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_NEEDS_CHECK_REPLICATION,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CHECK_REPLICATION,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_FAILED_REPLICATION,
    Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_BEING_IMPORTED,
};

// Codes 0 to 13 name an entry of INITIAL_STATES; 14 and above give unknown.
const char* initialState(std::uint8_t code)
{
    return code < sizeof INITIAL_STATES / sizeof INITIAL_STATES[0] ? INITIAL_STATES[code]
                                                                    : Names::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_UNKNOWN;
}

// Index 3 is the valid state that KEY_RETRIEVAL_VALID names; readKeyManager publishes a connection
// status only for that state.
const char* const RETRIEVAL_STATES[] = {
    Names::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NOT_NEEDED,
    Names::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NEEDED,
    Names::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_REQUESTED,
    Names::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID,
};

const char* const CONNECTION_STATES[] = {
    Names::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_CONFIGURED,
    Names::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_OK,
    Names::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_ONE_CONNECTION,
    Names::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_NO_CONNECTION,
    Names::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_REDUNDANT_OK,
    Names::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_REDUNDANT_NO_CONNECTION,
};

const std::uint8_t KEY_RETRIEVAL_VALID = 3;
// Attribute name under which readRecoveryQuestion stores the question text.
const char* const RECOVERY_QUESTION = "ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION";

void removeAll(Core::Device& controller, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        controller.RemoveAttribute(name);
}

// True only when the attribute holds the value flagValue gives for false, so a missing attribute
// counts as neither true nor false here; readInitialKeyStatus relies on this to skip when
// standalone mode is unknown.
bool isFalse(const Core::Device& controller, const char* name)
{
    return controller.HasAttributeValue(name, flagValue(name, false));
}

// The section's commands share one result: once one fails, the later ones are not sent and
// their replies not read, while each step still clears what it owns.
class EncryptionReads {
public:
    // m_status is copied once from the identify reply; the steps that test status bits read this
    // copy.
    EncryptionReads(Schema::ArrayController& controller, const IdentifyReply& identify)
        : m_controller(controller), m_status(identify->dwEncryptionStatus), m_recoverySet(false),
          m_questionMatches(false)
    {
    }

    // The order matters: decideOneButtonSetupError needs the boot-password flag written by
    // readBootPassword and the m_recoverySet value from readOneButtonQuestion.
    void run()
    {
        readOneButtonQuestion();
        readLocalKekCache();
        readBootPassword();
        decideOneButtonSetupError();
        readPasswordLockout();
        readKeyManager();
        readBootStatus();
        readInitialKeyStatus();
        readRecoveryQuestion();
    }

private:
    // Binds the controller as the command's transport and reports success only when the send
    // succeeded and the shared m_result holds success.
    template <class Command>
    bool send(Command& command)
    {
        BMICDevice& transport = m_controller;
        return executeAndReport(command, transport, m_result) && m_result.IsSuccess();
    }

    // The question up to its first NUL, never past the reply.
    static std::string question(const SenseRecoveryQuestion& command)
    {
        return FieldText(command.getPayload().get(), command.getPayload().byteSize());
    }

    void readOneButtonQuestion()
    {
        // One-button mode is reset to false and its setup error removed on each run, so both hold
        // only what this run finds.
        setFlag(m_controller, Names::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, false);
        m_controller.RemoveAttribute(Names::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR);
        // Bit 16 is the recovery-parameters-set bit, also published through STATUS_FLAGS_HIGH;
        // without it the question is not read.
        if (!isBitSet(m_status, 16))
            return;
        SenseRecoveryQuestion command;
        if (!send(command))
            return;
        // Set only after a successful read, and only then does decideOneButtonSetupError act.
        m_recoverySet = true;
        // One-button mode is on exactly when the stored question equals
        // WriteSetEncryptionOneButtonSetupQuestion.
        m_questionMatches = question(command) == Schema::ArrayController::WriteSetEncryptionOneButtonSetupQuestion;
        setFlag(m_controller, Names::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, m_questionMatches);
    }

    // Decided once this run's boot password has been read, so that a password set or cleared
    // since the last run counts.
    void decideOneButtonSetupError()
    {
        // Also reads flags written by publishStatusWord. The error is set when any of encryption
        // enabled, standalone mode or local KEK set is not true, or when boot password set or
        // firmware locked is true. Example: encryption on, standalone on and KEK set, but with a
        // boot password present, gives the error. The flag is never written false here;
        // readOneButtonQuestion removed it earlier.
        if (!m_recoverySet)
            return;
        const Core::Device& c = m_controller;
        if (!isFlagTrue(c, Names::ATTR_NAME_ENCRYPTION_ENABLED) || !isFlagTrue(c, Names::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED) ||
            !isFlagTrue(c, Names::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET) || isFlagTrue(c, Names::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET) ||
            isFlagTrue(c, Names::ATTR_NAME_ENCRYPTION_FW_LOCKED))
            setFlag(m_controller, Names::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR, true);
    }

    void readLocalKekCache()
    {
        // Only the persistence flag is removed before the read; the supported flag is written
        // whenever the command succeeds.
        m_controller.RemoveAttribute(Names::ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT);
        SenseLocalKekCache command;
        if (!send(command))
            return;
        const _ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES& reply = *command.getPayload();
        // Reply fields are little-endian and are converted before any bit is tested.
        const std::uint32_t supported = Common::littleEndian32(reply.dwSupportedBits);
        setFlag(m_controller, Names::ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED, isBitSet(supported, 0));
        // Without support bit 0, the rest of the reply is not used.
        if (!isBitSet(supported, 0))
            return;
        // Bit 2 of the status word is the standalone-mode bit of STATUS_FLAGS_LOW, so persistence
        // is published only outside standalone mode.
        if (!isBitSet(m_status, 2))
            setFlag(m_controller, Names::ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT,
                    isBitSet(Common::littleEndian32(reply.dwFlags), 1));
        // Support bits 1 and 2 each gate one of the retry values.
        if (isBitSet(supported, 1))
            set(m_controller, Names::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS,
                static_cast<unsigned short>(Common::littleEndian16(reply.wCurrentRetryAttempts)));
        if (isBitSet(supported, 2))
            set(m_controller, Names::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL,
                static_cast<unsigned short>(Common::littleEndian16(reply.wCurrentRetryInterval)));
    }

    void readBootPassword()
    {
        // All four attributes are removed before the send, so a failed read leaves none of them
        // behind.
        removeAll(m_controller, {Names::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET, Names::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED,
                                 Names::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD,
                                 Names::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS});
        SenseBootPassword command;
        if (!send(command))
            return;
        // Bits 0 to 2 are flags and bits 12 to 15 the unlock attempts, 0 to 15. Example: wStatus
        // 0x3001 gives password set, not locked, none suspended, and 3 attempts.
        const std::uint16_t status = Common::littleEndian16(command.getPayload()->wStatus);
        setFlag(m_controller, Names::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET, isBitSet(status, 0));
        setFlag(m_controller, Names::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED, isBitSet(status, 1));
        setFlag(m_controller, Names::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD, isBitSet(status, 2));
        set(m_controller, Names::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS,
            static_cast<unsigned short>(status >> 12));
    }

    void readPasswordLockout()
    {
        removeAll(m_controller, {Names::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO,
                                 Names::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER,
                                 Names::ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO,
                                 Names::ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER});
        SensePasswordStatus command;
        if (!send(command))
            return;
        const _ENCRYPTION_PASSWORD_STATUS& reply = *command.getPayload();
        // With zero roles, none of the four counts is published.
        if (Common::littleEndian32(reply.dwNumberOfRoles) == 0)
            return;
        const struct {
            const char* name;
            std::uint32_t value;
        } values[] = {
            {Names::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO, reply.dwCryptoAttemptsRemaining},
            {Names::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER, reply.dwUserAttemptsRemaining},
            {Names::ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO, reply.dwCryptoLockoutSecondsRemaining},
            {Names::ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER, reply.dwUserLockoutSecondsRemaining},
        };
        // Each count is converted from little-endian when it is written, after the raw copy into
        // values.
        for (const auto& entry : values)
            set(m_controller, entry.name, static_cast<unsigned int>(Common::littleEndian32(entry.value)));
    }

    void readKeyManager()
    {
        removeAll(m_controller, {Names::ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS,
                                 Names::ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS});
        SenseKeyManager command;
        if (!send(command))
            return;
        // Single bytes, so no byte-order conversion is needed.
        const std::uint8_t retrieval = command.getPayload()->bRetreivalStatus;
        const std::uint8_t connection = command.getPayload()->bConnectionStatus;
        // An out-of-range retrieval code publishes nothing and also rules out the connection
        // status.
        if (retrieval < sizeof RETRIEVAL_STATES / sizeof RETRIEVAL_STATES[0])
            set(m_controller, Names::ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS, RETRIEVAL_STATES[retrieval]);
        if (retrieval == KEY_RETRIEVAL_VALID && connection < sizeof CONNECTION_STATES / sizeof CONNECTION_STATES[0])
            set(m_controller, Names::ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS, CONNECTION_STATES[connection]);
    }

    void readBootStatus()
    {
        // Built locally because only this step uses these bits, and shared by the removal loop and
        // publishBits so that the same names are cleared and written.
        const StatusBit disabled[] = {
            {Names::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR, 0},
            {Names::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSING_FROM_NQOL, 1},
            {Names::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_DEK_WONT_DECRYPT, 2},
            {Names::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD, 3},
            {Names::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH, 4},
        };
        for (const StatusBit& entry : disabled)
            m_controller.RemoveAttribute(entry.name);
        SenseBootStatus command;
        if (!send(command))
            return;
        const _ENCRYPTION_BOOT_STATUS& reply = *command.getPayload();
        // The disabled reasons are published only when dwCompleteStatus reads 1; otherwise they
        // stay removed.
        if (Common::littleEndian32(reply.dwCompleteStatus) == 1)
            publishBits(m_controller, Common::littleEndian32(reply.dwBootStatus), disabled);
    }

    // Only with remote key management: encryption on, not standalone.
    void readInitialKeyStatus()
    {
        removeAll(m_controller, {Names::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK,
                                 Names::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_RESET,
                                 Names::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY});
        // Encryption must be on, and standalone mode must be stored as false rather than merely
        // absent.
        if (!isFlagTrue(m_controller, Names::ATTR_NAME_ENCRYPTION_ENABLED) ||
            !isFalse(m_controller, Names::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED))
            return;
        SenseIkekStatus command;
        if (!send(command))
            return;
        const _ENCRYPTION_IKEK_STATUS& reply = *command.getPayload();
        set(m_controller, Names::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK, initialState(reply.bIkek));
        set(m_controller, Names::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_RESET, initialState(reply.bIkekReset));
        set(m_controller, Names::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY,
            initialState(reply.bControllerKey));
    }

    void readRecoveryQuestion()
    {
        // The question is read again here whatever status bit 16 holds; an empty question leaves
        // the attribute absent through setUnlessEmpty.
        m_controller.RemoveAttribute(RECOVERY_QUESTION);
        SenseRecoveryQuestion command;
        if (!send(command))
            return;
        setUnlessEmpty(m_controller, RECOVERY_QUESTION, question(command));
    }

    Schema::ArrayController& m_controller;
    std::uint32_t m_status;
    // Receives the outcome of every send in turn; send tests it after each command.
    Core::OperationReturn m_result;
    // True once readOneButtonQuestion has read the question; only then does
    // decideOneButtonSetupError run its checks.
    bool m_recoverySet;
    bool m_questionMatches;
};

} // namespace

void publishEncryption(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    // Byte 8 of the feature bytes holds the capability bits listed in CAPABILITY_BITS.
    const std::uint8_t capabilities = identify->pbFeaturesSupported[8];
    publishBits(controller, capabilities, CAPABILITY_BITS);
    // The mode is removed before the license check, so without a license it stays absent.
    controller.RemoveAttribute(Names::ATTR_NAME_ENCRYPTION_MODE);
    if (!isBitSet(capabilities, 1))
        return;
    // The mode is the low two bits; a value of 3 leaves the attribute removed.
    const std::uint32_t mode = identify->dwExtraControllerFlags & 0x3u;
    if (mode < sizeof ENCRYPTION_MODES / sizeof ENCRYPTION_MODES[0])
        set(controller, Names::ATTR_NAME_ENCRYPTION_MODE, ENCRYPTION_MODES[mode]);
    // Must come before EncryptionReads, whose steps read flags published from the status word,
    // such as encryption enabled and standalone mode.
    publishStatusWord(controller, identify->dwEncryptionStatus);
    EncryptionReads(controller, identify).run();
}

} // namespace ControllerSections
} // namespace Operations
