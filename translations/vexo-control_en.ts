<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>BallastNames</name>
    <message>
        <source>%1 «%2»</source>
        <translation>%1 “%2”</translation>
    </message>
</context>
<context>
    <name>BatchResultText</name>
    <message>
        <source>аппарат отказал (исключение %1)</source>
        <translation>the ballast refused (exception %1)</translation>
    </message>
    <message>
        <source>аппарат не выполнил запрос сейчас (исключение %1)</source>
        <translation>the ballast did not carry it out this time (exception %1)</translation>
    </message>
    <message>
        <source>аппарат не принял код доступа</source>
        <translation>the ballast did not accept the access code</translation>
    </message>
    <message>
        <source>порт закрыт</source>
        <translation>the port is closed</translation>
    </message>
    <message>
        <source>остановлено</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>нет ответа или ответ искажен</source>
        <translation>no answer or a spoiled answer</translation>
    </message>
    <message>
        <source>%1 ч %2 мин</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1: в аппарате %2, в файле %3</source>
        <translation>%1: ballast %2, file %3</translation>
    </message>
    <message>
        <source>%1: было %2, стало %3</source>
        <translation>%1: was %2, now %3</translation>
    </message>
    <message>
        <source>%1: записано %2, аппарат держит %3</source>
        <translation>%1: wrote %2, the ballast holds %3</translation>
    </message>
    <message>
        <source>%1: аппарат отказал (исключение %2)</source>
        <translation>%1: the ballast refused (exception %2)</translation>
    </message>
    <message>
        <source>%1: не записано</source>
        <translation>%1: not written</translation>
    </message>
    <message>
        <source>%1: записано, но не прочитано обратно</source>
        <translation>%1: written, but not read back</translation>
    </message>
    <message>
        <source>%1: не записывалось</source>
        <translation>%1: not tried</translation>
    </message>
    <message>
        <source>Не сохранено</source>
        <translation>Not backed up</translation>
    </message>
    <message>
        <source>Не сравнено</source>
        <translation>Not compared</translation>
    </message>
    <message>
        <source>Не записано</source>
        <translation>Not written</translation>
    </message>
    <message>
        <source>Не сброшено</source>
        <translation>Not reset</translation>
    </message>
    <message>
        <source>%1: файл не записан</source>
        <translation>%1: the file was not written</translation>
    </message>
    <message>
        <source>%1: в файле значения вне допустимых пределов</source>
        <translation>%1: the file holds values outside the limits</translation>
    </message>
    <message>
        <source>%1: сервисный режим не получен, %2</source>
        <translation>%1: no service mode, %2</translation>
    </message>
    <message>
        <source>Записано, но не сохранено: %1</source>
        <translation>Written, but not saved: %1</translation>
    </message>
    <message>
        <source>Записано, но не сохранено: настройки связи в аппарате не совпадают с линией, сохранение увело бы его с общей линии</source>
        <translation>Written, but not saved: the ballast&apos;s line settings differ from the line; saving would take it off the shared line</translation>
    </message>
    <message>
        <source>Выполнено, но сервисный режим не снят: %1</source>
        <translation>Done, but service mode was not left: %1</translation>
    </message>
    <message>
        <source>Связь прервалась: записано %1 из %2</source>
        <translation>The link broke off: %1 of %2 written</translation>
    </message>
    <message>
        <source>Команда отправлена, наработка не прочитана: %1</source>
        <translation>Command sent, operating time not read: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Сохранено</source>
        <translation>Backed up</translation>
    </message>
    <message>
        <source>Совпадает с файлом</source>
        <translation>Same as the file</translation>
    </message>
    <message>
        <source>Уже совпадает с файлом</source>
        <translation>Already the same as the file</translation>
    </message>
    <message>
        <source>Записано и сохранено: %1</source>
        <translation>Written and saved: %1</translation>
    </message>
    <message>
        <source>Ресурс лампы сброшен</source>
        <translation>Lamp hours reset</translation>
    </message>
    <message>
        <source>Отличается: %1 из %2</source>
        <translation>Differs: %1 of %2</translation>
    </message>
    <message>
        <source>Записано не все: %1 из %2</source>
        <translation>Not all written: %1 of %2</translation>
    </message>
    <message>
        <source>Команда принята, наработка %1</source>
        <translation>Command taken, operating time %1</translation>
    </message>
    <message>
        <source>Сохранение настроек аппаратов</source>
        <translation>Backing up the ballasts&apos; settings</translation>
    </message>
    <message>
        <source>Сравнение аппаратов с файлом</source>
        <translation>Comparing the ballasts with a file</translation>
    </message>
    <message>
        <source>Запись файла настроек в аппараты</source>
        <translation>Writing a settings file into the ballasts</translation>
    </message>
    <message>
        <source>Сброс ресурса ламп</source>
        <translation>Resetting the lamp hours</translation>
    </message>
    <message>
        <source>Другой тип аппарата: не тронут</source>
        <translation>Another ballast type: left alone</translation>
    </message>
    <message>
        <source>Остановлено: записано %1 из %2, не сохранено</source>
        <translation>Stopped: %1 of %2 written, not saved</translation>
    </message>
    <message>
        <source>Остановлено, не выполнено</source>
        <translation>Stopped, not done</translation>
    </message>
    <message>
        <source>Не выполнено: порт закрыт</source>
        <translation>Not done: the port is closed</translation>
    </message>
    <message>
        <source>Не выполнено: работа отменена</source>
        <translation>Not done: cancelled</translation>
    </message>
    <message>
        <source>%1 настроек, файл %2</source>
        <translation>%1 settings, file %2</translation>
    </message>
    <message>
        <source>было %1</source>
        <translation>was %1</translation>
    </message>
    <message>
        <source>совпадает: %1, отличается: %2, не выполнено: %3, не тронуто: %4</source>
        <translation>same: %1, differ: %2, failed: %3, not reached: %4</translation>
    </message>
    <message>
        <source>выполнено: %1, отличается: %2, не выполнено: %3, не тронуто: %4</source>
        <translation>done: %1, differ: %2, failed: %3, not reached: %4</translation>
    </message>
    <message>
        <source>Идет работа</source>
        <translation>Working</translation>
    </message>
    <message>
        <source>Прервано: порт закрыт</source>
        <translation>Broken off: the port is closed</translation>
    </message>
    <message>
        <source>Отменено</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Готово</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>. Настройки связи аппаратов не менялись</source>
        <translation>. The ballasts&apos; line settings were not changed</translation>
    </message>
    <message>
        <source>%1: пропущено, калибровка у каждого аппарата своя и из файла не переносится</source>
        <translation>%1: skipped, every ballast keeps its own calibration and a file never carries it over</translation>
    </message>
    <message>
        <source>%1: пропущено, изменяется только в %2</source>
        <translation>%1: skipped, it changes only in %2</translation>
    </message>
</context>
<context>
    <name>ConnectFailure</name>
    <message>
        <source>Порт уже открыт другой программой. Закройте её и подключитесь снова.</source>
        <translation>The port is open in another program. Close it and connect again.</translation>
    </message>
    <message>
        <source>Нет прав на доступ к порту. Пользователь должен входить в группу dialout: sudo usermod -aG dialout $USER, затем выйти из системы и войти снова.</source>
        <translation>No permission to open the port. The user must be in the dialout group: sudo usermod -aG dialout $USER, then log out and in again.</translation>
    </message>
    <message>
        <source>Такого устройства нет: адаптер отключён или путь к порту указан неверно.</source>
        <translation>No such device: the adapter is unplugged or the port path is wrong.</translation>
    </message>
    <message>
        <source>Это не последовательный порт: устройство не является терминалом.</source>
        <translation>This is not a serial port: the device is not a terminal.</translation>
    </message>
    <message>
        <source>Порт не удалось открыть.</source>
        <translation>The port could not be opened.</translation>
    </message>
    <message>
        <source>Узел с таким именем не найден: проверьте имя шлюза в адресе или введите его IP-адрес.</source>
        <translation>No host of that name was found: check the gateway&apos;s name in the address or enter its IP address.</translation>
    </message>
    <message>
        <source>Шлюз отказал в соединении: на этом порту его никто не слушает. Проверьте номер порта и режим шлюза (RTU через TCP или Modbus TCP).</source>
        <translation>The gateway refused the connection: nothing listens on that port. Check the port number and the gateway&apos;s mode (RTU over TCP or Modbus TCP).</translation>
    </message>
    <message>
        <source>Шлюз недоступен: он не ответил на подключение. Проверьте IP-адрес, кабель Ethernet, питание шлюза и настройки сети компьютера.</source>
        <translation>The gateway cannot be reached: it did not answer the connection. Check the IP address, the Ethernet cable, the gateway&apos;s power and the computer&apos;s network settings.</translation>
    </message>
    <message>
        <source>адрес шлюза начинается с tcp:// (RTU через TCP) или mbap:// (Modbus TCP)</source>
        <translation>a gateway&apos;s address starts with tcp:// (RTU over TCP) or mbap:// (Modbus TCP)</translation>
    </message>
    <message>
        <source>нет имени или IP-адреса шлюза</source>
        <translation>the gateway&apos;s name or IP address is missing</translation>
    </message>
    <message>
        <source>в имени шлюза недопустимые знаки</source>
        <translation>the gateway&apos;s name has characters that are not allowed</translation>
    </message>
    <message>
        <source>адрес IPv6 пишется в квадратных скобках: mbap://[fe80::1]:502</source>
        <translation>an IPv6 address is written in square brackets: mbap://[fe80::1]:502</translation>
    </message>
    <message>
        <source>не указан порт шлюза: tcp://АДРЕС:ПОРТ</source>
        <translation>the gateway&apos;s port is missing: tcp://ADDRESS:PORT</translation>
    </message>
    <message>
        <source>порт шлюза — число от 1 до 65535</source>
        <translation>the gateway&apos;s port is a number from 1 to 65535</translation>
    </message>
    <message>
        <source>Неверный адрес «%1»: %2.</source>
        <translation>Invalid address “%1”: %2.</translation>
    </message>
    <message>
        <source>Примеры: tcp://192.168.0.10:4001, mbap://192.168.0.10:502.</source>
        <translation>Examples: tcp://192.168.0.10:4001, mbap://192.168.0.10:502.</translation>
    </message>
</context>
<context>
    <name>DisplayFormat</name>
    <message>
        <source>%1ч : %2м</source>
        <extracomment>Operating time: hours, then minutes with two digits (&quot;12ч : 05м&quot;).</extracomment>
        <translation>%1h : %2m</translation>
    </message>
    <message>
        <source>Ожидание установления напряжения сети</source>
        <translation>Waiting for mains voltage</translation>
    </message>
    <message>
        <source>Выключено</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Ожидание паузы перед запуском</source>
        <translation>Start delay</translation>
    </message>
    <message>
        <source>Подготовка к запуску лампы</source>
        <translation>Preparing lamp start</translation>
    </message>
    <message>
        <source>Прогрев электродов лампы</source>
        <translation>Electrode preheating</translation>
    </message>
    <message>
        <source>Поджиг лампы</source>
        <translation>Ignition</translation>
    </message>
    <message>
        <source>Удержание разряда в лампе</source>
        <translation>Holding the discharge</translation>
    </message>
    <message>
        <source>Работа лампы</source>
        <translation>Lamp on</translation>
    </message>
    <message>
        <source>Критическая ошибка</source>
        <translation>Critical fault</translation>
    </message>
    <message>
        <source>Перегрев аппарата</source>
        <translation>Ballast overheated</translation>
    </message>
    <message>
        <source>Проверка утечки с кабеля лампы на землю и/или другие цепи</source>
        <translation>Checking leakage from the lamp cable to earth or other circuits</translation>
    </message>
    <message>
        <source>Включение реле по сети</source>
        <translation>Switching on the mains relay</translation>
    </message>
    <message>
        <source>Проверка утечки внутри кабеля лампы</source>
        <translation>Checking leakage inside the lamp cable</translation>
    </message>
    <message>
        <source>Включение реле в цепи лампы</source>
        <translation>Switching on the lamp relay</translation>
    </message>
    <message>
        <source>Проверка целостности электродов лампы</source>
        <translation>Checking the lamp electrodes</translation>
    </message>
    <message>
        <source>Выключение реле в цепи лампы</source>
        <translation>Switching off the lamp relay</translation>
    </message>
    <message>
        <source>Соединение не создано</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Нет связи с VEXO</source>
        <translation>No link to VEXO</translation>
    </message>
    <message>
        <source> В</source>
        <translation> V</translation>
    </message>
    <message>
        <source> Вт</source>
        <translation> W</translation>
    </message>
    <message>
        <source> А</source>
        <translation> A</translation>
    </message>
    <message>
        <source> c</source>
        <translation> s</translation>
    </message>
    <message>
        <source> кГц</source>
        <translation> kHz</translation>
    </message>
    <message>
        <source>%1В (%2)</source>
        <extracomment>The highest mains voltage and when it was seen: &quot;290В (12ч : 05м)&quot;.</extracomment>
        <translation>%1V (%2)</translation>
    </message>
</context>
<context>
    <name>FrameDecoding</name>
    <message>
        <source>03 чтение Holding</source>
        <translation>03 read holding</translation>
    </message>
    <message>
        <source>04 чтение Input</source>
        <translation>04 read input</translation>
    </message>
    <message>
        <source>06 запись регистра</source>
        <translation>06 write register</translation>
    </message>
    <message>
        <source>16 запись регистров</source>
        <translation>16 write registers</translation>
    </message>
    <message>
        <source>функция %1</source>
        <translation>function %1</translation>
    </message>
    <message>
        <source>недопустимая функция</source>
        <translation>illegal function</translation>
    </message>
    <message>
        <source>недопустимый адрес данных</source>
        <translation>illegal data address</translation>
    </message>
    <message>
        <source>недопустимое значение</source>
        <translation>illegal data value</translation>
    </message>
    <message>
        <source>отказ устройства</source>
        <translation>slave device failure</translation>
    </message>
    <message>
        <source>принято, выполняется</source>
        <translation>acknowledge</translation>
    </message>
    <message>
        <source>устройство занято</source>
        <translation>slave device busy</translation>
    </message>
    <message>
        <source>не может выполнить</source>
        <translation>negative acknowledge</translation>
    </message>
    <message>
        <source>ошибка чётности памяти</source>
        <translation>memory parity error</translation>
    </message>
    <message>
        <source>путь шлюза недоступен</source>
        <translation>gateway path unavailable</translation>
    </message>
    <message>
        <source>устройство за шлюзом не ответило</source>
        <translation>gateway target device failed to respond</translation>
    </message>
    <message>
        <source>нестандартный код</source>
        <translation>non-standard code</translation>
    </message>
    <message>
        <source>регистр %1</source>
        <translation>register %1</translation>
    </message>
    <message>
        <source>регистры %1…%2</source>
        <translation>registers %1…%2</translation>
    </message>
    <message>
        <source>%1, аппарат %2</source>
        <translation>%1, ballast %2</translation>
    </message>
    <message>
        <source>: аппарат %1, функция %2</source>
        <translation>: ballast %1, function %2</translation>
    </message>
    <message>
        <source>, %1 рег.: </source>
        <translation>, %1 reg.: </translation>
    </message>
    <message>
        <source>, CRC неверна</source>
        <translation>, bad CRC</translation>
    </message>
    <message>
        <source>, эхо</source>
        <translation>, echo</translation>
    </message>
    <message>
        <source>, шум</source>
        <translation>, noise</translation>
    </message>
    <message>
        <source>, %1 мс</source>
        <translation>, %1 ms</translation>
    </message>
</context>
<context>
    <name>LineWords</name>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>четн.</source>
        <translation>even</translation>
    </message>
    <message>
        <source>нечетн.</source>
        <translation>odd</translation>
    </message>
</context>
<context>
    <name>LinkStatus</name>
    <message>
        <source>Настройки сохранены успешно</source>
        <translation>Settings saved</translation>
    </message>
    <message>
        <source>Ошибка сохранения настроек #2</source>
        <translation>Settings save error #2</translation>
    </message>
    <message>
        <source>Связь потерена так как сменились настройки Modbus</source>
        <translation>Link lost: the Modbus settings have changed</translation>
    </message>
    <message>
        <source>Ошибка сохранения настроек #1</source>
        <translation>Settings save error #1</translation>
    </message>
    <message>
        <source>Настройки не сохранены: соединение не открыто</source>
        <translation>Settings not saved: the connection is not open</translation>
    </message>
    <message>
        <source>Нет связи с аппаратом: настройки будут сохранены, когда связь восстановится</source>
        <translation>No link to the ballast: the settings will be saved when the link is back</translation>
    </message>
    <message>
        <source>Сохранение настроек отменено: соединение закрыто</source>
        <translation>Saving the settings cancelled: the connection was closed</translation>
    </message>
    <message>
        <source>Переподключение не выполнено: адрес 0 не может быть адресом подключения</source>
        <translation>Not reconnected: address 0 cannot be used to connect</translation>
    </message>
    <message>
        <source>Переподключение не выполнено: у аппарата не выбраны скорость, стоп-биты или четность</source>
        <translation>Not reconnected: the ballast&apos;s baud rate, stop bits or parity is not chosen</translation>
    </message>
    <message>
        <source>Данные получены успешно</source>
        <translation>Data received</translation>
    </message>
    <message>
        <source>Ошибка обработки принятых данных</source>
        <translation>Error processing the received data</translation>
    </message>
    <message>
        <source>Ошибка отправки данных по адресу: %1</source>
        <translation>Error writing register: %1</translation>
    </message>
    <message>
        <source>Ошибка чтения типа аппарата</source>
        <translation>Error reading the ballast type</translation>
    </message>
    <message>
        <source>Ошибка чтения версии ПО VEXO</source>
        <translation>Error reading the VEXO firmware version</translation>
    </message>
    <message>
        <source>Ошибка чтения Analog Input регистров</source>
        <translation>Error reading the input registers</translation>
    </message>
    <message>
        <source>Ошибка чтения Holding регистров</source>
        <translation>Error reading the holding registers</translation>
    </message>
</context>
<context>
    <name>MyForm</name>
    <message>
        <source>Настройки подключения</source>
        <translation>Connection settings</translation>
    </message>
    <message>
        <source>Бит/с</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Скорость передачи данных</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Количество стоп бит</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>COM-Порт</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Бит четности</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Четность</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Адрес Modbus устройства с которым устанавливается связь</source>
        <translation>Modbus address of the ballast to connect to</translation>
    </message>
    <message>
        <source>Подключить/отключить соединение по Modbus</source>
        <translation>Open/close the Modbus connection</translation>
    </message>
    <message>
        <source>Адрес Modbus</source>
        <translation>Modbus address</translation>
    </message>
    <message>
        <source>Сброс настроек подключения  Modbus по умолчанию</source>
        <translation>Back to the default Modbus connection settings</translation>
    </message>
    <message>
        <source>Сбр.</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Мониторинг</source>
        <translation>Monitoring</translation>
    </message>
    <message>
        <source>Время до запуска лампы, с</source>
        <translation>Time until the lamp starts, s</translation>
    </message>
    <message>
        <source>--- с</source>
        <translation>--- s</translation>
    </message>
    <message>
        <source>Время до старта:</source>
        <translation>Time to start:</translation>
    </message>
    <message>
        <source>Напряж. сети:</source>
        <translation>Mains voltage:</translation>
    </message>
    <message>
        <source>Напряжение сети, В</source>
        <translation>Mains voltage, V</translation>
    </message>
    <message>
        <source>--- В</source>
        <translation>--- V</translation>
    </message>
    <message>
        <source>Мощность потр.:</source>
        <translation>Input power:</translation>
    </message>
    <message>
        <source>Мощность потребляемая от сети, Вт</source>
        <translation>Power drawn from the mains, W</translation>
    </message>
    <message>
        <source>--- Вт</source>
        <translation>--- W</translation>
    </message>
    <message>
        <source>Ток лампы:</source>
        <translation>Lamp current:</translation>
    </message>
    <message>
        <source>Ток лампы, А</source>
        <translation>Lamp current, A</translation>
    </message>
    <message>
        <source>--- А</source>
        <translation>--- A</translation>
    </message>
    <message>
        <source>Температура:</source>
        <translation>Temperature:</translation>
    </message>
    <message>
        <source>Температура измеренная на датчике аппарата</source>
        <translation>Temperature at the ballast&apos;s sensor</translation>
    </message>
    <message>
        <source>Колчиество ошибок приема/передачи данных</source>
        <translation>Number of receive/transmit errors</translation>
    </message>
    <message>
        <source>Ошибки UART:</source>
        <translation>UART errors:</translation>
    </message>
    <message>
        <source>Частота тока через разряд лампы, кГц</source>
        <translation>Frequency of the lamp discharge current, kHz</translation>
    </message>
    <message>
        <source>--- кГц</source>
        <translation>--- kHz</translation>
    </message>
    <message>
        <source>Частота  (разряд):</source>
        <translation>Discharge freq.:</translation>
    </message>
    <message>
        <source>Частота тока прогрева катодов, кГц</source>
        <translation>Frequency of the cathode heating current, kHz</translation>
    </message>
    <message>
        <source>Частота (катоды):</source>
        <translation>Cathode freq.:</translation>
    </message>
    <message>
        <source>Состояние:</source>
        <translation>State:</translation>
    </message>
    <message>
        <source>Состояние системы</source>
        <translation>System state</translation>
    </message>
    <message>
        <source>Текущее состояние аппарата</source>
        <translation>Present state of the ballast</translation>
    </message>
    <message>
        <source>Настройка параметров</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Добавить настройки в шаблоны</source>
        <translation>Add the settings to the templates</translation>
    </message>
    <message>
        <source>Применить шаблон настроек</source>
        <translation>Apply the settings template</translation>
    </message>
    <message>
        <source>Удалить шаблон</source>
        <translation>Delete the template</translation>
    </message>
    <message>
        <source>Выбор ранее сохраненых настроек лампы</source>
        <translation>Choose lamp settings saved earlier</translation>
    </message>
    <message>
        <source>Пользовательские настройки</source>
        <translation>User settings</translation>
    </message>
    <message>
        <source>Лампа 1 (P=450Вт, Iкат = 5А, Tкат = 20сек)</source>
        <translation>Lamp 1 (P=450W, Icat = 5A, Tcat = 20s)</translation>
    </message>
    <message>
        <source>Лампа 2 (P=800Вт, Iкат = 8А, Tкат = 15сек)</source>
        <translation>Lamp 2 (P=800W, Icat = 8A, Tcat = 15s)</translation>
    </message>
    <message>
        <source>Лампа 3 (P=127Вт, Iкат = 4А, Tкат = 10сек)</source>
        <translation>Lamp 3 (P=127W, Icat = 4A, Tcat = 10s)</translation>
    </message>
    <message>
        <source>Шаблон:</source>
        <translation>Template:</translation>
    </message>
    <message>
        <source>Параметры запуска после подачи питания</source>
        <translation>Start after power-up</translation>
    </message>
    <message>
        <source>Уставка  тока (мощности) на лампе с которой аппарат начнет работу после подачи питания, %</source>
        <translation>Lamp current (power) setpoint the ballast starts with after power-up, %</translation>
    </message>
    <message>
        <source>Уровень тока (мощности)</source>
        <translation>Current (power) level</translation>
    </message>
    <message>
        <source>Выбор режима запуска лампы (используется при настройки параметров прогрева электродов лампы)</source>
        <translation>Lamp start mode (used while setting up the electrode preheating)</translation>
    </message>
    <message>
        <source>Состояние включено/выключено в котором будет находится аппарат после подачи питания</source>
        <translation>Whether the ballast is on or off after power-up</translation>
    </message>
    <message>
        <source>Пауза:</source>
        <translation>Delay:</translation>
    </message>
    <message>
        <source>Задержка перед запуском лампы с момента подачи питания, c</source>
        <translation>Delay from power-up to the lamp start, s</translation>
    </message>
    <message>
        <source>Внимание!!! После подачи питания аппарат будет находиться в выключенном состоянии!</source>
        <translation>Warning! After power-up the ballast will stay switched off!</translation>
    </message>
    <message>
        <source>Настройки Modbus</source>
        <translation>Modbus settings</translation>
    </message>
    <message>
        <source>Настройка бита четности</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Настройка количества стоп бит</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>Настройка адреса Modbus</source>
        <translation>Modbus address</translation>
    </message>
    <message>
        <source>Настройка скорости передачи данных</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Сброс настроек параметров Modbus по умолчанию</source>
        <translation>Back to the default Modbus settings</translation>
    </message>
    <message>
        <source>Сбр</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Таймаут [с]</source>
        <translation>Timeout [s]</translation>
    </message>
    <message>
        <source>Включить/выключить режим автовыключения аппарата в случае если пропадает связь по Modbus </source>
        <translation>Switch the ballast off by itself when the Modbus link is lost: on/off</translation>
    </message>
    <message>
        <source>Автовыкл.</source>
        <translation>Auto-off</translation>
    </message>
    <message>
        <source>Время автовыключения аппарата в случае если пропадает связь по Modbus (0-выкл, 30…512с)</source>
        <translation>Time before the ballast switches off by itself when the Modbus link is lost (0: never, 30…512 s)</translation>
    </message>
    <message>
        <source>Автоматически переподключаться с новыми настройками Modbus</source>
        <translation>Reconnect with the new Modbus settings by itself</translation>
    </message>
    <message>
        <source>Основные параметры лампы</source>
        <translation>Lamp ratings</translation>
    </message>
    <message>
        <source>Режим стабилизации:</source>
        <translation>Stabilization:</translation>
    </message>
    <message>
        <source>Режим стабилизации лампы</source>
        <translation>Lamp stabilization mode</translation>
    </message>
    <message>
        <source>Номинальный ток [А]:</source>
        <translation>Rated current [A]:</translation>
    </message>
    <message>
        <source>Номинальный ток лампы, А</source>
        <translation>Rated lamp current, A</translation>
    </message>
    <message>
        <source>Мощн.</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Номинальная мощность лампы, Вт</source>
        <translation>Rated lamp power, W</translation>
    </message>
    <message>
        <source>Номинальная мощность [Вт]:</source>
        <translation>Rated power [W]:</translation>
    </message>
    <message>
        <source>Ток</source>
        <translation>Curr.</translation>
    </message>
    <message>
        <source>Прогрев лампы после поджига</source>
        <translation>Lamp warm-up after ignition</translation>
    </message>
    <message>
        <source>Время прогрева лампы на заданном уровне после ее пуска, с</source>
        <translation>Warm-up time at the set level after the lamp starts, s</translation>
    </message>
    <message>
        <source>Время прогрева [с]:</source>
        <translation>Warm-up time [s]:</translation>
    </message>
    <message>
        <source>Уровень тока (мощности) [%]:</source>
        <translation>Current (power) level [%]:</translation>
    </message>
    <message>
        <source>Уровень тока(мощности) удерживаемый на лампе после ее пуска, %</source>
        <translation>Current (power) level held on the lamp after it starts, %</translation>
    </message>
    <message>
        <source>Предварит.  прогрев электродов</source>
        <translation>Electrode preheating</translation>
    </message>
    <message>
        <source>Ток предварительного прогрева электродов лампы перед ее пуском, А</source>
        <translation>Electrode preheating current before the lamp starts, A</translation>
    </message>
    <message>
        <source>Ток прогрева [А]:</source>
        <translation>Current [A]:</translation>
    </message>
    <message>
        <source>Время предварительного прогрева электродов лампы перед ее пуском, с</source>
        <translation>Electrode preheating time before the lamp starts, s</translation>
    </message>
    <message>
        <source>Калибровка</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Калибровочный коэффициент по напряжению </source>
        <translation>Mains voltage calibration factor</translation>
    </message>
    <message>
        <source>Калибровочный коэффициент по току лампы</source>
        <translation>Lamp current calibration factor</translation>
    </message>
    <message>
        <source>Калибровочный коэффициент по мощности</source>
        <translation>Input power calibration factor</translation>
    </message>
    <message>
        <source>Мощн. потр.:</source>
        <translation>Power:</translation>
    </message>
    <message>
        <source>Защитные функции</source>
        <translation>Protection</translation>
    </message>
    <message>
        <source>Включить/выключить защиту от утечки с кабеля лампы или цепей лампы на цепь заземления или другие цепи</source>
        <translation>Protection against leakage from the lamp cable or lamp circuits to earth or other circuits: on/off</translation>
    </message>
    <message>
        <source>Защита от утечки с кабеля лампы :</source>
        <translation>Leakage from the lamp cable:</translation>
    </message>
    <message>
        <source>Защита от утечки внутри  кабеля лампы:</source>
        <translation>Leakage inside the lamp cable:</translation>
    </message>
    <message>
        <source>Включить/выключить защиту от утечки внутри кабеля лампы</source>
        <translation>Protection against leakage inside the lamp cable: on/off</translation>
    </message>
    <message>
        <source>Управление в реальном времени</source>
        <translation>Live control</translation>
    </message>
    <message>
        <source>Установка текущего уровня тока(мощности) на лампе, %</source>
        <translation>Present lamp current (power) level, %</translation>
    </message>
    <message>
        <source>Уровень тока(мощности) используемый для стабилизации</source>
        <translation>Current (power) level used for stabilization</translation>
    </message>
    <message>
        <source>Уров. стаб.:</source>
        <translation>Setpoint:</translation>
    </message>
    <message>
        <source>Потребляемая от сети мощность относительно номинальной</source>
        <translation>Input power relative to the rated power</translation>
    </message>
    <message>
        <source>Ток лампы относительно номинального</source>
        <translation>Lamp current relative to the rated current</translation>
    </message>
    <message>
        <source>Включение/выключение аппарата</source>
        <translation>Switch the ballast on/off</translation>
    </message>
    <message>
        <source>Данные о типе аппарата и версии программного обеспечения</source>
        <translation>Ballast type and firmware version</translation>
    </message>
    <message>
        <source>Общая информация об аппарате</source>
        <translation>Ballast information</translation>
    </message>
    <message>
        <source>Тип:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>ПО:</source>
        <translation>FW:</translation>
    </message>
    <message>
        <source>Modbus регистры</source>
        <translation>Modbus registers</translation>
    </message>
    <message>
        <source>Analog Input регистры</source>
        <translation>Input registers</translation>
    </message>
    <message>
        <source>Holding регистры</source>
        <translation>Holding registers</translation>
    </message>
    <message>
        <source>Флаги ошибок. Красным цветом обозначены текущие ошибки, черным- захваченные, серым - нет ошибок</source>
        <translation>Error flags: red, present errors; black, captured; grey, no error</translation>
    </message>
    <message>
        <source>Флаги ошибок</source>
        <translation>Error flags</translation>
    </message>
    <message>
        <source>Ошибка силового преобразователя</source>
        <translation>Power converter fault</translation>
    </message>
    <message>
        <source>Утечка тока в цепи лампы</source>
        <translation>Current leakage in the lamp circuit</translation>
    </message>
    <message>
        <source>Короткое замыкание в цепи лампы</source>
        <translation>Short circuit in the lamp circuit</translation>
    </message>
    <message>
        <source>Обрыв в цепи лампы</source>
        <translation>Open lamp circuit</translation>
    </message>
    <message>
        <source>Ошибка поджига лампы</source>
        <translation>Lamp ignition failure</translation>
    </message>
    <message>
        <source>Напряжение сети выходит за пределы рабочего диапазона</source>
        <translation>Mains voltage outside the operating range</translation>
    </message>
    <message>
        <source>Напряжение сети выше максимального порога</source>
        <translation>Mains voltage above the upper limit</translation>
    </message>
    <message>
        <source>Флаг зарезервирован</source>
        <translation>Reserved flag</translation>
    </message>
    <message>
        <source>Резерв</source>
        <translation>Spare</translation>
    </message>
    <message>
        <source>Напряжение сети ниже минимального порога</source>
        <translation>Mains voltage below the lower limit</translation>
    </message>
    <message>
        <source>Ошибка подключения по Modbus</source>
        <translation>Modbus connection fault</translation>
    </message>
    <message>
        <source>Ошибка в данных EEPROM</source>
        <translation>EEPROM data error</translation>
    </message>
    <message>
        <source>Аппаратная ошибка EEPROM</source>
        <translation>EEPROM hardware fault</translation>
    </message>
    <message>
        <source>Ошибка предварительного прогрева электродов лампы</source>
        <translation>Electrode preheating failure</translation>
    </message>
    <message>
        <source>Перегрев аппарата</source>
        <translation>Ballast overheated</translation>
    </message>
    <message>
        <source>Ошибка стабилизации тока (мощности) на лампе</source>
        <translation>Lamp current (power) stabilization failure</translation>
    </message>
    <message>
        <source>Ошибка &quot;Диодный&quot; эффект лампы</source>
        <translation>Lamp rectification (&quot;diode&quot;) effect</translation>
    </message>
    <message>
        <source>Войти/выйти в сервисный режим</source>
        <translation>Enter/leave service mode</translation>
    </message>
    <message>
        <source>Сохранить настройки</source>
        <translation>Save the settings</translation>
    </message>
    <message>
        <source>Наработка</source>
        <translation>Operating time</translation>
    </message>
    <message>
        <source>Лампа:</source>
        <translation>Lamp:</translation>
    </message>
    <message>
        <source>Время работы лампы</source>
        <translation>Lamp operating time</translation>
    </message>
    <message>
        <source>Время работы аппарата</source>
        <translation>Ballast operating time</translation>
    </message>
    <message>
        <source>Зарезервировано</source>
        <translation>Reserved</translation>
    </message>
    <message>
        <source>Пароль:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Показывать подсказки</source>
        <translation>Show tooltips</translation>
    </message>
    <message>
        <source>Сервисный режим</source>
        <translation>Service mode</translation>
    </message>
    <message>
        <source>Метки макс. значений</source>
        <translation>Maximum marks</translation>
    </message>
    <message>
        <source>Напряжение:</source>
        <translation>Voltage:</translation>
    </message>
    <message>
        <source>Максимальное зафиксированное напряжение сети на аппарате</source>
        <translation>Highest mains voltage recorded by the ballast</translation>
    </message>
    <message>
        <source>Максимальная зафиксированная температура аппарата</source>
        <translation>Highest ballast temperature recorded</translation>
    </message>
    <message>
        <source>Метки утечек</source>
        <translation>Leakage marks</translation>
    </message>
    <message>
        <source>С кабеля [ч:м]:</source>
        <translation>From cable [h:m]:</translation>
    </message>
    <message>
        <source>Момент времени когда обнаружена утечка с кабеля лампы</source>
        <translation>When a leakage from the lamp cable was found</translation>
    </message>
    <message>
        <source>Внутри кабеля [ч:м]:</source>
        <translation>In cable [h:m]:</translation>
    </message>
    <message>
        <source>Момент времени когда обнаружена утечка внутри кабеля лампы</source>
        <translation>When a leakage inside the lamp cable was found</translation>
    </message>
    <message>
        <source>Сбросить ресурс лампы</source>
        <translation>Reset lamp hours</translation>
    </message>
    <message>
        <source>Сбросить метки</source>
        <translation>Reset marks</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#about&quot; style=&quot;color: #00008b;&quot;&gt;О программе&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#about&quot; style=&quot;color: #00008b;&quot;&gt;About&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Число переданных/принятых пакетов:</source>
        <translation>Packets sent/received:</translation>
    </message>
    <message>
        <source>Ток лампы:</source>
        <comment>calibration</comment>
        <translation>Current:</translation>
    </message>
    <message>
        <source>Ток лампы:</source>
        <comment>live control</comment>
        <translation>Current:</translation>
    </message>
</context>
<context>
    <name>Project2::AboutBox</name>
    <message>
        <source>О программе</source>
        <translation>About UV VEXO Control</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;UV VEXO Control&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Сервисная программа для аппаратов VEXO (ЭПРА УФ-ламп): контроль, управление и настройка по Modbus RTU.&lt;/p&gt;&lt;p&gt;Версия: %1&lt;br&gt;Сборка: %2, %3&lt;br&gt;Qt: %4 (собрана с %5)&lt;/p&gt;&lt;p&gt;Лицензия: GNU GPL версии 3 или более поздней (GPL-3.0-or-later). Программа поставляется без каких-либо гарантий.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;UV VEXO Control&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Service tool for VEXO UV-lamp ballasts: monitoring, control and setup over Modbus RTU.&lt;/p&gt;&lt;p&gt;Version: %1&lt;br&gt;Build: %2, %3&lt;br&gt;Qt: %4 (built with %5)&lt;/p&gt;&lt;p&gt;Licence: GNU GPL version 3 or later (GPL-3.0-or-later). The program comes with no warranty of any kind.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>не найдены</source>
        <translation>none found</translation>
    </message>
    <message>
        <source>не открыто</source>
        <translation>not open</translation>
    </message>
    <message>
        <source>нет данных</source>
        <translation>no data</translation>
    </message>
    <message>
        <source>тип %1, ПО %2</source>
        <translation>type %1, firmware %2</translation>
    </message>
    <message>
        <source>&lt;p&gt;Порты: %1&lt;br&gt;Подключение: %2&lt;br&gt;Аппарат: %3&lt;/p&gt;</source>
        <translation>&lt;p&gt;Ports: %1&lt;br&gt;Connection: %2&lt;br&gt;Ballast: %3&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>Project2::BatchWindow</name>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Аппарат</source>
        <translation>Ballast</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Подробно</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Отменяется…</source>
        <translation>Cancelling…</translation>
    </message>
    <message>
        <source>%v из %m, аппарат %1</source>
        <translation>%v of %m, ballast %1</translation>
    </message>
    <message>
        <source>%v из %m</source>
        <translation>%v of %m</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Выполняется…</source>
        <translation>Working…</translation>
    </message>
    <message>
        <source>Ожидает очереди</source>
        <translation>Waiting its turn</translation>
    </message>
</context>
<context>
    <name>Project2::FinderWindow</name>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 мин %2 с</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>Найти аппарат</source>
        <translation>Find the ballast</translation>
    </message>
    <message>
        <source>Порт: %1</source>
        <translation>Port: %1</translation>
    </message>
    <message>
        <source>Начать поиск</source>
        <translation>Start search</translation>
    </message>
    <message>
        <source>Подключиться с этими настройками</source>
        <translation>Connect with these settings</translation>
    </message>
    <message>
        <source>Найдено: %1, %2, адрес %3</source>
        <translation>Found: %1, %2, address %3</translation>
    </message>
    <message>
        <source> (ответил исключением)</source>
        <translation> (answered with an exception)</translation>
    </message>
    <message>
        <source>Порт не открывается: %1</source>
        <translation>The port does not open: %1</translation>
    </message>
    <message>
        <source>Ни при каких настройках никто не ответил. Проверьте подключение и питание аппарата; первым делом поменяйте местами провода A и B.</source>
        <translation>Nothing answered at any setting. Check the wiring and the power of the ballast; first of all swap the A and B wires.</translation>
    </message>
    <message>
        <source>На линии кто-то отвечает, но ответы не читаются (%1): аппарат работает с другими настройками линии (чётность?) или линия зашумлена.</source>
        <translation>Something answers on the line, but the answers cannot be read (%1): the ballast uses other line settings (parity?) or the line is noisy.</translation>
    </message>
    <message>
        <source>Возвращаются только собственные запросы: у адаптера включено эхо, а аппарат не отвечает. Проверьте подключение и питание аппарата.</source>
        <translation>Only the requests come back: the adapter echoes, and the ballast does not answer. Check the wiring and the power of the ballast.</translation>
    </message>
    <message>
        <source> У адаптера включено эхо: запросы возвращаются обратно.</source>
        <translation> The adapter echoes: the requests come back.</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Начинаю…</source>
        <translation>Starting…</translation>
    </message>
    <message>
        <source>Останавливаю…</source>
        <translation>Stopping…</translation>
    </message>
    <message>
        <source>Поиск прерван.</source>
        <translation>Search cancelled.</translation>
    </message>
    <message>
        <source>Поиск окончен: %1 проб.</source>
        <translation>Search finished: %1 probes.</translation>
    </message>
    <message>
        <source>Выбран сетевой адрес: скорость, чётность и стоповые биты задаёт шлюз, перебирать нечего.</source>
        <translation>A network address is chosen: the gateway sets the rate, parity and stop bits, so there is nothing to sweep.</translation>
    </message>
    <message>
        <source>все, самые частые первыми</source>
        <translation>all, the most common first</translation>
    </message>
    <message>
        <source>Скорость:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>Перебирать адреса с</source>
        <translation>Try addresses from</translation>
    </message>
    <message>
        <source>по</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>заводской адрес %1</source>
        <translation>the factory address %1</translation>
    </message>
    <message>
        <source>заводской адрес %1 и адрес %2 с панели</source>
        <translation>the factory address %1 and the panel&apos;s address %2</translation>
    </message>
    <message>
        <source>Сначала %1 при каждой скорости, затем остальные адреса.</source>
        <translation>First %1 at every rate, then the other addresses.</translation>
    </message>
    <message>
        <source>Только %1 при каждой скорости.</source>
        <translation>Only %1 at every rate.</translation>
    </message>
    <message>
        <source>Пробую: %1, %2, адрес %3 (проба %4 из %5)</source>
        <translation>Trying: %1, %2, address %3 (probe %4 of %5)</translation>
    </message>
    <message>
        <source>Прошло: %1, осталось не больше: %2</source>
        <translation>Elapsed: %1, at most %2 left</translation>
    </message>
    <message>
        <source>Прошло: %1</source>
        <translation>Elapsed: %1</translation>
    </message>
</context>
<context>
    <name>Project2::LineViewModel</name>
    <message>
        <source>запрос</source>
        <translation>request</translation>
    </message>
    <message>
        <source>ответ</source>
        <translation>answer</translation>
    </message>
    <message>
        <source>исключение</source>
        <translation>exception</translation>
    </message>
    <message>
        <source>ошибка CRC</source>
        <translation>bad CRC</translation>
    </message>
    <message>
        <source>неполный кадр</source>
        <translation>incomplete frame</translation>
    </message>
    <message>
        <source>не тот ответ</source>
        <translation>not the answer</translation>
    </message>
    <message>
        <source>шум</source>
        <translation>noise</translation>
    </message>
    <message>
        <source>запоздал</source>
        <translation>late</translation>
    </message>
    <message>
        <source>нет ответа</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source> + шум</source>
        <translation> + noise</translation>
    </message>
    <message>
        <source> + эхо</source>
        <translation> + echo</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Δt, мс</source>
        <translation>Δt, ms</translation>
    </message>
    <message>
        <source>Напр.</source>
        <translation>Dir.</translation>
    </message>
    <message>
        <source>Байты</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Расшифровка</source>
        <translation>Decoded</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>+%1 мс</source>
        <translation>+%1 ms</translation>
    </message>
</context>
<context>
    <name>Project2::LineViewWindow</name>
    <message>
        <source>Обмен по линии</source>
        <translation>Line traffic</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Только ошибки</source>
        <translation>Errors only</translation>
    </message>
    <message>
        <source>Все функции</source>
        <translation>All functions</translation>
    </message>
    <message>
        <source>03 чтение Holding</source>
        <translation>03 read holding</translation>
    </message>
    <message>
        <source>04 чтение Input</source>
        <translation>04 read input</translation>
    </message>
    <message>
        <source>06 запись регистра</source>
        <translation>06 write register</translation>
    </message>
    <message>
        <source>по</source>
        <translation>to</translation>
    </message>
    <message>
        <source>С подключения: запросов %1, ответов %2, исключений %3, ошибок CRC %4, неполных %5, не тех ответов %6, шум %7, запоздалых %8, без ответа %9, эхо %10; время ответа: среднее %11 мс, худшее %12 мс</source>
        <translation>Since connect: requests %1, answers %2, exceptions %3, bad CRC %4, incomplete %5, not the answer %6, noise %7, late %8, no answer %9, echo %10; response time: mean %11 ms, worst %12 ms</translation>
    </message>
    <message>
        <source>UV VEXO Control: обмен по линии</source>
        <translation>UV VEXO Control: line traffic</translation>
    </message>
    <message>
        <source>показаны не все кадры: включён фильтр</source>
        <translation>not every frame shown: a filter is on</translation>
    </message>
    <message>
        <source>все кадры, что были показаны</source>
        <translation>every frame that was shown</translation>
    </message>
    <message>
        <source>Сохранить обмен по линии</source>
        <translation>Save the line traffic</translation>
    </message>
    <message>
        <source>obmen.txt</source>
        <translation>line-traffic.txt</translation>
    </message>
    <message>
        <source>Текст (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Не удалось сохранить %1: %2</source>
        <translation>Could not save %1: %2</translation>
    </message>
    <message>
        <source>Кадры — с %1, когда окно открыто впервые. </source>
        <translation>Frames from %1, when the window was first opened. </translation>
    </message>
    <message>
        <source>Регистры с</source>
        <translation>Registers from</translation>
    </message>
    <message>
        <source>Номера регистров, как их называет окно: Input с 30001, Holding с 40001</source>
        <translation>Register numbers as the window gives them: input from 30001, holding from 40001</translation>
    </message>
</context>
<context>
    <name>Project2::ManualWindow</name>
    <message>
        <source>Руководство пользователя — UV VEXO Control</source>
        <translation>User manual — UV VEXO Control</translation>
    </message>
    <message>
        <source>Руководство не найдено в программе.</source>
        <translation>The manual is missing from the program.</translation>
    </message>
</context>
<context>
    <name>Project2::MyForm</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Возможно %1 занят</source>
        <translation>%1 may be busy</translation>
    </message>
    <message>
        <source>Не удалось снова открыть %1, соединение закрыто</source>
        <translation>Could not open %1 again; the connection is closed</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Открыть запись…</source>
        <translation>&amp;Open recording…</translation>
    </message>
    <message>
        <source>&amp;Сохранить запись…</source>
        <translation>&amp;Save recording…</translation>
    </message>
    <message>
        <source>&amp;Автозапись</source>
        <translation>&amp;Autosave</translation>
    </message>
    <message>
        <source>Сохранить &amp;настройки аппарата…</source>
        <translation>Save &amp;ballast settings…</translation>
    </message>
    <message>
        <source>С&amp;равнить с файлом…</source>
        <translation>Co&amp;mpare with file…</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Показывать подсказки</source>
        <translation>&amp;Show tooltips</translation>
    </message>
    <message>
        <source>&amp;Тренды</source>
        <translation>&amp;Trends</translation>
    </message>
    <message>
        <source>&amp;Обмен по линии</source>
        <translation>&amp;Line traffic</translation>
    </message>
    <message>
        <source>С&amp;ервис</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;Найти аппарат…</source>
        <translation>&amp;Find ballast…</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Руководство пользователя</source>
        <translation>User &amp;manual</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&amp;Язык</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>Язык окна сменится при следующем запуске программы.</source>
        <translation>The window&apos;s language changes at the next start of the program.</translation>
    </message>
    <message>
        <source>%1, %2 бит/с, четность %3, стоп-бит %4, адрес %5</source>
        <translation>%1, %2 baud, parity %3, stop bits %4, address %5</translation>
    </message>
    <message>
        <source>Не удалось открыть %1: %2</source>
        <translation>Could not open %1: %2</translation>
    </message>
    <message>
        <source>%1 — не запись UV VEXO Control.</source>
        <translation>%1 is not a UV VEXO Control recording.</translation>
    </message>
    <message>
        <source>%1 записан в формате версии %2, эта программа его не знает.</source>
        <translation>%1 is written in format version %2, which this program does not know.</translation>
    </message>
    <message>
        <source>В %1 нет строки с названиями столбцов.</source>
        <translation>%1 has no line with the column names.</translation>
    </message>
    <message>
        <source>Автозапись</source>
        <translation>Autosave</translation>
    </message>
    <message>
        <source>Автозапись остановлена: %1</source>
        <translation>Autosave stopped: %1</translation>
    </message>
    <message>
        <source>Сохранить запись</source>
        <translation>Save recording</translation>
    </message>
    <message>
        <source>Запись CSV (*.csv)</source>
        <translation>CSV recording (*.csv)</translation>
    </message>
    <message>
        <source>Не удалось записать: %1</source>
        <translation>Could not write: %1</translation>
    </message>
    <message>
        <source>Открыть запись</source>
        <translation>Open recording</translation>
    </message>
    <message>
        <source>Запись CSV (*.csv);;Все файлы (*)</source>
        <translation>CSV recording (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Сохранение настроек: %1</source>
        <translation>Saving the settings: %1</translation>
    </message>
    <message>
        <source>Настройки аппарата</source>
        <translation>Ballast settings</translation>
    </message>
    <message>
        <source>Нет связи с аппаратом. Подключитесь к аппарату и повторите.</source>
        <translation>No link to the ballast. Connect to the ballast and try again.</translation>
    </message>
    <message>
        <source>Сравнить с файлом</source>
        <translation>Compare with file</translation>
    </message>
    <message>
        <source>Настройки аппарата (*.vexo.json);;Все файлы (*)</source>
        <translation>Ballast settings (*.vexo.json);;All files (*)</translation>
    </message>
    <message>
        <source>Найти аппарат</source>
        <translation>Find the ballast</translation>
    </message>
    <message>
        <source>Сначала выберите порт.</source>
        <translation>Choose a port first.</translation>
    </message>
    <message>
        <source>Ожидание шлюза %1: связь восстановится, когда он ответит</source>
        <translation>Waiting for gateway %1: the link comes back when it answers</translation>
    </message>
    <message>
        <source>Ожидание устройства %1: связь восстановится, когда оно вернётся</source>
        <translation>Waiting for device %1: the link comes back when it returns</translation>
    </message>
    <message>
        <source>время time_utc не в виде ISO 8601 UTC</source>
        <translation>the time_utc time is not ISO 8601 UTC</translation>
    </message>
    <message>
        <source>ms — не целое число</source>
        <translation>ms is not a whole number</translation>
    </message>
    <message>
        <source>неизвестный статус «%1»</source>
        <translation>unknown status “%1”</translation>
    </message>
    <message>
        <source>время ms идёт назад</source>
        <translation>the ms time goes backwards</translation>
    </message>
    <message>
        <source>в столбце %1 не значение регистра</source>
        <translation>column %1 does not hold a register value</translation>
    </message>
    <message>
        <source>неизвестное событие «%1»</source>
        <translation>unknown event “%1”</translation>
    </message>
    <message>
        <source>код события — не номер регистра или флага</source>
        <translation>the event code is not a register or flag number</translation>
    </message>
    <message>
        <source>old — не число</source>
        <translation>old is not a number</translation>
    </message>
    <message>
        <source>new — не число</source>
        <translation>new is not a number</translation>
    </message>
    <message>
        <source>не закрыта кавычка</source>
        <translation>a quotation mark is not closed</translation>
    </message>
    <message>
        <source>не удалось создать папку %1: %2</source>
        <translation>could not create the folder %1: %2</translation>
    </message>
    <message>
        <source>не удалось создать файл %1: %2</source>
        <translation>could not create the file %1: %2</translation>
    </message>
    <message>
        <source>не удалось записать в файл %1: %2</source>
        <translation>could not write to the file %1: %2</translation>
    </message>
    <message>
        <source>Запись в памяти продолжается; её можно сохранить через «Файл» → «Сохранить запись…».</source>
        <translation>Recording in memory goes on; it can be saved with “File” → “Save recording…”.</translation>
    </message>
    <message>
        <source>Чтение записи %1…</source>
        <translation>Reading the recording %1…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 прочитан до строки %2: %3. Показано всё, что записано до неё.</source>
        <translation>%1 was read up to line %2: %3. Everything recorded before it is shown.</translation>
    </message>
    <message>
        <source>Строка %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>ms меньше нуля или больше ста лет</source>
        <translation>ms is negative or more than a hundred years</translation>
    </message>
    <message>
        <source>строка длиннее %1 байт</source>
        <translation>the line is longer than %1 bytes</translation>
    </message>
    <message>
        <source>%1; неотправленные изменения (%2) отменены</source>
        <translation>%1; unsent changes (%2) cancelled</translation>
    </message>
    <message>
        <source>Соединение закрыто: неотправленные изменения (%1) отменены</source>
        <translation>Connection closed: unsent changes (%1) cancelled</translation>
    </message>
    <message>
        <source>Адрес изменён: неотправленные изменения (%1) для прежнего аппарата отменены</source>
        <translation>Address changed: unsent changes (%1) for the previous ballast cancelled</translation>
    </message>
    <message>
        <source>Ответил другой аппарат: неотправленные изменения (%1) отменены</source>
        <translation>Another ballast answered: unsent changes (%1) cancelled</translation>
    </message>
    <message>
        <source>&amp;Все аппараты на линии</source>
        <translation>&amp;All ballasts on the line</translation>
    </message>
    <message>
        <source>Наработка лампы %1 будет обнулена, вернуть ее будет нельзя.

Сбросить ресурс лампы?</source>
        <translation>The lamp operating time of %1 will be set to zero and cannot be brought back.

Reset the lamp operating time?</translation>
    </message>
    <message>
        <source>Сбросить ресурс лампы</source>
        <translation>Reset lamp hours</translation>
    </message>
    <message>
        <source>Будут стерты метки: максимальная температура %1 °C (%2), максимальное напряжение %3 В (%4). Вернуть их будет нельзя.

Сбросить метки?</source>
        <translation>These marks will be erased: maximum temperature %1 °C (%2), maximum voltage %3 V (%4). They cannot be brought back.

Reset the marks?</translation>
    </message>
    <message>
        <source>Сбросить метки</source>
        <translation>Reset marks</translation>
    </message>
    <message>
        <source>%1 ч %2 мин</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Отчёт о &amp;посещении…</source>
        <translation>Visit &amp;report…</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>По адресу %1 никто не отвечает. &lt;a href=&quot;finder&quot;&gt;Найти аппарат…&lt;/a&gt; &amp;nbsp; &lt;a href=&quot;overview&quot;&gt;Все аппараты на линии&lt;/a&gt;</source>
        <translation>Nothing answers at address %1. &lt;a href=&quot;finder&quot;&gt;Find ballast…&lt;/a&gt; &amp;nbsp; &lt;a href=&quot;overview&quot;&gt;All ballasts on the line&lt;/a&gt;</translation>
    </message>
    <message>
        <source>%1

Последняя прочитанная наработка лампы: %2%3; с тех пор она могла вырасти. Ресурс лампы будет сброшен, когда аппарат снова ответит: обнулится наработка, которая будет к тому времени, вернуть ее будет нельзя.

Сбросить ресурс лампы?</source>
        <translation>%1

The lamp operating time last read: %2%3; it may have grown since. The reset will be sent when the ballast answers again: the operating time it has by then will be set to zero and cannot be brought back.

Reset the lamp operating time?</translation>
    </message>
    <message>
        <source>%1

Последние прочитанные метки%2: максимальная температура %3 °C (%4), максимальное напряжение %5 В (%6). Метки будут сброшены, когда аппарат снова ответит: сотрутся те, что будут к тому времени, вернуть их будет нельзя.

Сбросить метки?</source>
        <translation>%1

The marks last read%2: maximum temperature %3 °C (%4), maximum voltage %5 V (%6). The reset will be sent when the ballast answers again: the marks it holds by then will be erased and cannot be brought back.

Reset the marks?</translation>
    </message>
    <message>
        <source>Аппарат сейчас не отвечает.</source>
        <translation>The ballast does not answer now.</translation>
    </message>
    <message>
        <source>Соединение с аппаратом не открыто.</source>
        <translation>The connection to the ballast is not open.</translation>
    </message>
    <message>
        <source> (прочитано в %1)</source>
        <translation> (read at %1)</translation>
    </message>
</context>
<context>
    <name>Project2::OverviewModel</name>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Сеть, В</source>
        <translation>Mains, V</translation>
    </message>
    <message>
        <source>Темп., &apos;C</source>
        <translation>Temp., &apos;C</translation>
    </message>
    <message>
        <source>Ошибки</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>Зафиксированные ошибки</source>
        <translation>Captured errors</translation>
    </message>
    <message>
        <source>нет ответа с %1</source>
        <translation>no answer since %1</translation>
    </message>
    <message>
        <source>Код состояния %1</source>
        <translation>State code %1</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Ресурс лампы %1 ч: выработано %2</source>
        <translation>Rated lamp life %1 h: %2 used</translation>
    </message>
    <message>
        <source>Версия
ПО</source>
        <translation>Firmware
version</translation>
    </message>
    <message>
        <source>Мощность,
Вт</source>
        <translation>Power,
W</translation>
    </message>
    <message>
        <source>Ток
лампы, А</source>
        <translation>Lamp
current, A</translation>
    </message>
    <message>
        <source>Наработка
лампы</source>
        <translation>Lamp
hours</translation>
    </message>
    <message>
        <source>Доля
ресурса</source>
        <translation>Share of
rated life</translation>
    </message>
    <message>
        <source>Зафикс.
ошибки</source>
        <translation>Captured
errors</translation>
    </message>
    <message>
        <source>Последний
ответ</source>
        <translation>Last
answer</translation>
    </message>
</context>
<context>
    <name>Project2::OverviewWindow</name>
    <message>
        <source>Все аппараты на линии</source>
        <translation>All ballasts on the line</translation>
    </message>
    <message>
        <source>Найти аппараты на линии</source>
        <translation>Find the ballasts on the line</translation>
    </message>
    <message>
        <source>Только с неисправностями</source>
        <translation>Only with problems</translation>
    </message>
    <message>
        <source>Аппаратов на линии: %1, без ответа: %2. Двойной щелчок или Enter открывает аппарат в форме.</source>
        <translation>Ballasts on the line: %1, not answering: %2. Double-click or Enter opens a ballast in the form.</translation>
    </message>
    <message>
        <source>Поиск: адрес %1 из %2, найдено %3</source>
        <translation>Searching: address %1 of %2, %3 found</translation>
    </message>
    <message>
        <source>На линии не найдено ни одного аппарата.</source>
        <translation>No ballast found on the line.</translation>
    </message>
    <message>
        <source>Графики всех аппаратов</source>
        <translation>Charts of all ballasts</translation>
    </message>
    <message>
        <source>Ресурс ламп объекта:</source>
        <translation>Site&apos;s rated lamp life:</translation>
    </message>
    <message>
        <source> ч</source>
        <translation> h</translation>
    </message>
    <message>
        <source>не задан</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>Ресурс ламп по данным их изготовителя. Наработка от 90 % ресурса выделяется желтым, после ресурса — оранжевым. Запоминается для этой линии.</source>
        <translation>The lamps&apos; rated life as their maker gives it. Lamp hours from 90 % of it are shown in yellow, past it in orange. Remembered for this line.</translation>
    </message>
    <message>
        <source>Файл настроек</source>
        <translation>Settings file</translation>
    </message>
    <message>
        <source>Настройки аппарата (*.vexo.json);;Все файлы (*)</source>
        <translation>Ballast settings (*.vexo.json);;All files (*)</translation>
    </message>
    <message>
        <source>Открыть в форме</source>
        <translation>Open in the form</translation>
    </message>
    <message>
        <source>Дать название…</source>
        <translation>Name it…</translation>
    </message>
    <message>
        <source>аппарат %1</source>
        <translation>ballast %1</translation>
    </message>
    <message>
        <source>аппараты: %1</source>
        <translation>%1 ballasts</translation>
    </message>
    <message>
        <source>Сохранить настройки в папку (%1)…</source>
        <translation>Back up the settings to a folder (%1)…</translation>
    </message>
    <message>
        <source>Сравнить с файлом настроек (%1)…</source>
        <translation>Compare with a settings file (%1)…</translation>
    </message>
    <message>
        <source>Записать файл настроек (%1)…</source>
        <translation>Write a settings file (%1)…</translation>
    </message>
    <message>
        <source>Записать файл настроек (нужен сервисный режим в форме)</source>
        <translation>Write a settings file (needs service mode in the form)</translation>
    </message>
    <message>
        <source>Сбросить ресурс ламп (%1)…</source>
        <translation>Reset the lamp hours (%1)…</translation>
    </message>
    <message>
        <source>Сбросить ресурс ламп (нужен суперсервисный режим в форме)</source>
        <translation>Reset the lamp hours (needs super-service mode in the form)</translation>
    </message>
    <message>
        <source>Папка для файлов настроек</source>
        <translation>Folder for the settings files</translation>
    </message>
    <message>
        <source>Настройки из файла будут записаны в аппараты %1 и сохранены в них. Настройки связи (адрес, скорость, четность, стоп-биты) останутся прежними.

Записать?</source>
        <translation>The file&apos;s settings will be written into ballasts %1 and saved in them. Their line settings (address, rate, parity, stop bits) stay as they are.

Write?</translation>
    </message>
    <message>
        <source>Записать файл настроек</source>
        <translation>Write settings file</translation>
    </message>
    <message>
        <source>%1: %2 ч %3 мин</source>
        <translation>%1: %2 h %3 min</translation>
    </message>
    <message>
        <source>%1: наработка не прочитана</source>
        <translation>%1: operating time not read</translation>
    </message>
    <message>
        <source>Наработка ламп будет обнулена, вернуть ее будет нельзя:
%1

Сбросить ресурс ламп аппаратов %2?</source>
        <translation>The lamps&apos; operating time will be set to zero and cannot be brought back:
%1

Reset the lamp hours of ballasts %2?</translation>
    </message>
    <message>
        <source>Сбросить ресурс ламп</source>
        <translation>Reset lamp hours</translation>
    </message>
    <message>
        <source>Лампы к замене</source>
        <translation>Lamps due</translation>
    </message>
    <message>
        <source>от </source>
        <translation>from </translation>
    </message>
    <message>
        <source> % ресурса</source>
        <translation> % of rated life</translation>
    </message>
    <message>
        <source>Поиск прерван: линия закрыта. Откройте ее в форме («Подключить»), и поиск начнется снова.</source>
        <translation>Search stopped: the line is closed. Open it in the main window (Connect) and the search starts again.</translation>
    </message>
    <message>
        <source>Поиск невозможен: линия закрыта. Откройте ее в форме («Подключить»).</source>
        <translation>Cannot search: the line is closed. Open it in the main window (Connect).</translation>
    </message>
    <message>
        <source>Линия закрыта: порт пропал. Показаны последние прочитанные значения; форма откроет линию снова, когда порт вернется.</source>
        <translation>Line closed: the port is gone. The last values read are shown; the main window opens the line again when the port is back.</translation>
    </message>
    <message>
        <source>Линия закрыта: показаны последние прочитанные значения. Откройте линию в форме («Подключить»), и чтение продолжится.</source>
        <translation>Line closed: the last values read are shown. Open the line in the main window (Connect) and the reading goes on.</translation>
    </message>
    <message>
        <source>Показать только аппараты, лампы которых выработали не меньше этой доли ресурса.</source>
        <translation>Show only the ballasts whose lamps have used at least this share of their rated life.</translation>
    </message>
    <message>
        <source>Сначала задайте ресурс ламп объекта.</source>
        <translation>Set the rated life of the site&apos;s lamps first.</translation>
    </message>
</context>
<context>
    <name>Project2::ReportWindow</name>
    <message>
        <source>Отчёт о посещении</source>
        <translation>Visit report</translation>
    </message>
    <message>
        <source>Посещение</source>
        <translation>Visit</translation>
    </message>
    <message>
        <source>Компания:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Инженер:</source>
        <translation>Engineer:</translation>
    </message>
    <message>
        <source>Объект:</source>
        <translation>Site:</translation>
    </message>
    <message>
        <source>Реактор или линия:</source>
        <translation>Reactor or line:</translation>
    </message>
    <message>
        <source>Что найдено, что сделано, когда приехать снова</source>
        <translation>What was found, what was done, when to come back</translation>
    </message>
    <message>
        <source>Замечания:</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>Аппараты</source>
        <translation>Ballasts</translation>
    </message>
    <message>
        <source>Аппарат на форме: запись посещения и настройки</source>
        <translation>The form&apos;s ballast: the visit&apos;s recording and settings</translation>
    </message>
    <message>
        <source>Весь реактор: сводка и страница на каждый аппарат</source>
        <translation>The whole reactor: a summary and a page per ballast</translation>
    </message>
    <message>
        <source>например 1-12</source>
        <translation>for example 1-12</translation>
    </message>
    <message>
        <source>Адреса:</source>
        <translation>Addresses:</translation>
    </message>
    <message>
        <source>Только сводка</source>
        <translation>Summary only</translation>
    </message>
    <message>
        <source> ч</source>
        <translation> h</translation>
    </message>
    <message>
        <source>не задан</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>Ресурс лампы:</source>
        <translation>Lamp life:</translation>
    </message>
    <message>
        <source>Настройки «до»: из записи посещения</source>
        <translation>Settings &quot;before&quot;: from the visit&apos;s recording</translation>
    </message>
    <message>
        <source>Из файла…</source>
        <translation>From a file…</translation>
    </message>
    <message>
        <source>Из записи</source>
        <translation>From the recording</translation>
    </message>
    <message>
        <source>Просмотр и печать…</source>
        <translation>Preview and print…</translation>
    </message>
    <message>
        <source>Сохранить PDF…</source>
        <translation>Save PDF…</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Укажите адреса аппаратов реактора, например 1-12 или 1,3,7-9.</source>
        <translation>Give the addresses of the reactor&apos;s ballasts, for example 1-12 or 1,3,7-9.</translation>
    </message>
    <message>
        <source>Чтение аппаратов: %1 из %2</source>
        <translation>Reading the ballasts: %1 of %2</translation>
    </message>
    <message>
        <source>Страницы отчёта: %1 из %2</source>
        <translation>Report pages: %1 of %2</translation>
    </message>
    <message>
        <source>Отчёт остановлен; файл не записан.</source>
        <translation>Report stopped; no file written.</translation>
    </message>
    <message>
        <source>Отчёт записан: %1</source>
        <translation>Report written: %1</translation>
    </message>
    <message>
        <source>Отчёт %1.pdf</source>
        <translation>Report %1.pdf</translation>
    </message>
    <message>
        <source>Сохранить отчёт</source>
        <translation>Save the report</translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Настройки до посещения</source>
        <translation>Settings before the visit</translation>
    </message>
    <message>
        <source>Настройки аппарата (*.json);;Все файлы (*)</source>
        <translation>Ballast settings (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>Файл «%1» не принят: %2</source>
        <translation>File &quot;%1&quot; not taken: %2</translation>
    </message>
    <message>
        <source>Настройки «до»: %1</source>
        <translation>Settings &quot;before&quot;: %1</translation>
    </message>
</context>
<context>
    <name>Project2::SettingsCompareModel</name>
    <message>
        <source>Группа</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>В аппарате</source>
        <translation>In the ballast</translation>
    </message>
    <message>
        <source>В файле</source>
        <translation>In the file</translation>
    </message>
    <message>
        <source>Отличие</source>
        <translation>Differs</translation>
    </message>
</context>
<context>
    <name>Project2::SettingsCompareWindow</name>
    <message>
        <source>Записать в аппарат</source>
        <translation>Write to the ballast</translation>
    </message>
    <message>
        <source>Сохранить настройки в аппарате</source>
        <translation>Save the settings in the ballast</translation>
    </message>
    <message>
        <source>Сравнение с файлом настроек</source>
        <translation>Compare with a settings file</translation>
    </message>
    <message>
        <source>Здесь будет отчет о записи в аппарат</source>
        <translation>The report of the writes to the ballast appears here</translation>
    </message>
    <message>
        <source>Файл: %1 — аппарат «%2», ПО «%3», прочитан %4</source>
        <translation>File: %1 — ballast “%2”, firmware “%3”, read %4</translation>
    </message>
    <message>
        <source>Нет связи с аппаратом</source>
        <translation>No link to the ballast</translation>
    </message>
    <message>
        <source>Все настройки совпадают с файлом</source>
        <translation>Every setting matches the file</translation>
    </message>
    <message>
        <source>Отличаются: %1 из %2</source>
        <translation>Differing: %1 of %2</translation>
    </message>
    <message>
        <source>Настройки аппарата не прочитаны: аппарат не ответил. Ничего не записано.</source>
        <translation>The ballast settings were not read: the ballast did not answer. Nothing was written.</translation>
    </message>
    <message>
        <source>%1: значение %2 в файле вне допустимого диапазона (%3)</source>
        <translation>%1: the value %2 in the file is out of range (%3)</translation>
    </message>
    <message>
        <source>Файл отклонен, ничего не записано.</source>
        <translation>File refused, nothing written.</translation>
    </message>
    <message>
        <source>%1: записано %2</source>
        <translation>%1: wrote %2</translation>
    </message>
    <message>
        <source>%1: записано %2, аппарат хранит %3</source>
        <translation>%1: wrote %2, the ballast keeps %3</translation>
    </message>
    <message>
        <source>%1: аппарат отказал (код %2)</source>
        <translation>%1: the ballast refused (code %2)</translation>
    </message>
    <message>
        <source>%1: не записано, аппарат не ответил</source>
        <translation>%1: not written, the ballast did not answer</translation>
    </message>
    <message>
        <source>%1: записано, но не прочитано обратно: аппарат не ответил</source>
        <translation>%1: written, but not read back: the ballast did not answer</translation>
    </message>
    <message>
        <source>%1: не записано</source>
        <translation>%1: not written</translation>
    </message>
    <message>
        <source>%1: пропущено, изменяется только в %2</source>
        <translation>%1: skipped, it changes only in %2</translation>
    </message>
    <message>
        <source>Записано %1 из %2.</source>
        <translation>Written %1 of %2.</translation>
    </message>
    <message>
        <source>Связь с аппаратом прервалась; незаписанные настройки можно записать снова.</source>
        <translation>The link to the ballast broke off; the settings not written can be written again.</translation>
    </message>
    <message>
        <source>Записанные настройки действуют до выключения аппарата, пока их не сохранить.</source>
        <translation>The settings written last until the ballast is switched off unless they are saved.</translation>
    </message>
    <message>
        <source>Сохранить в аппарате и переподключиться</source>
        <translation>Save in the ballast and reconnect</translation>
    </message>
    <message>
        <source>Записать и настройки Modbus (адрес, скорость, четность, стоповые биты)</source>
        <translation>Also write the Modbus settings (address, rate, parity, stop bits)</translation>
    </message>
    <message>
        <source>Адрес, скорость, четность и стоповые биты из файла. Без отметки аппарат сохраняет свои: один файл часто служит всем аппаратам линии, а два аппарата на одном адресе недоступны оба. С отметкой адрес из файла сначала проверяется: на нем никто не должен отвечать.</source>
        <translation>The address, rate, parity and stop bits of the file. Unticked, the ballast keeps its own: one file often serves every ballast of a line, and two ballasts at one address cannot be reached at all. Ticked, the file&apos;s address is checked first: nothing may answer there.</translation>
    </message>
    <message>
        <source>Адрес %1 свободен на линии.</source>
        <translation>Address %1 is free on the line.</translation>
    </message>
    <message>
        <source>Адрес %1 из файла занят: на нем отвечает другое устройство. Ничего не записано.</source>
        <translation>The file&apos;s address %1 is taken: another device answers there. Nothing was written.</translation>
    </message>
    <message>
        <source>Не удалось проверить, свободен ли адрес %1: нет связи с линией. Ничего не записано.</source>
        <translation>Could not check whether address %1 is free: the line does not answer. Nothing was written.</translation>
    </message>
    <message>
        <source>%1: оставлено как в аппарате (%2), в файле %3</source>
        <translation>%1: kept as in the ballast (%2), the file has %3</translation>
    </message>
    <message>
        <source>Настройки Modbus аппарата оставлены как были.</source>
        <translation>The ballast&apos;s Modbus settings were kept as they were.</translation>
    </message>
    <message>
        <source>Остановить запись</source>
        <translation>Stop writing</translation>
    </message>
    <message>
        <source>После сравнения аппарат был переподключен или сменился (адрес %1, «%2»). Ничего не записано: проверьте сравнение с этим аппаратом и нажмите «Записать в аппарат» снова.</source>
        <translation>The ballast was reconnected or replaced since the comparison (address %1, “%2”). Nothing was written: check the comparison with this ballast and press “Write to ballast” again.</translation>
    </message>
    <message>
        <source>Запись в аппарат…</source>
        <translation>Writing to the ballast…</translation>
    </message>
    <message>
        <source>Запись в аппарат: %1 из %2</source>
        <translation>Writing to the ballast: %1 of %2</translation>
    </message>
    <message>
        <source>Запись остановлена: остальные настройки не записаны.</source>
        <translation>Writing stopped: the other settings were not written.</translation>
    </message>
</context>
<context>
    <name>Project2::Trends::BallastsPlot</name>
    <message>
        <source>№ %1 — нет ответа</source>
        <translation>No. %1 — no answer</translation>
    </message>
    <message>
        <source>№ %1</source>
        <translation>No. %1</translation>
    </message>
</context>
<context>
    <name>Project2::Trends::BallastsTrendsWindow</name>
    <message>
        <source>Графики всех аппаратов</source>
        <translation>Charts of all ballasts</translation>
    </message>
    <message>
        <source>5 минут</source>
        <translation>5 minutes</translation>
    </message>
    <message>
        <source>30 минут</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>2 часа</source>
        <translation>2 hours</translation>
    </message>
    <message>
        <source>8 часов</source>
        <translation>8 hours</translation>
    </message>
    <message>
        <source>Величина:</source>
        <translation>Value:</translation>
    </message>
    <message>
        <source>За последние:</source>
        <translation>Last:</translation>
    </message>
    <message>
        <source>Нет записей: откройте «Все аппараты на линии» и найдите аппараты.</source>
        <translation>No recordings: open “All ballasts on the line” and find the ballasts.</translation>
    </message>
    <message>
        <source>Аппаратов: %1, все отвечают.</source>
        <translation>Ballasts: %1, all answering.</translation>
    </message>
    <message>
        <source>Аппаратов: %1, без ответа: № %2.</source>
        <translation>Ballasts: %1, not answering: No. %2.</translation>
    </message>
</context>
<context>
    <name>Project2::Trends::EventLogModel</name>
    <message>
        <source>Пуск лампы за %1 с: %2</source>
        <translation>Lamp start in %1 s: %2</translation>
    </message>
    <message>
        <source>Смена состояний за %1 с: %2</source>
        <translation>State changes in %1 s: %2</translation>
    </message>
</context>
<context>
    <name>Project2::Trends::TrendPlot</name>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Тренды</source>
        <translation>Trends</translation>
    </message>
</context>
<context>
    <name>Project2::Trends::TrendsWindow</name>
    <message>
        <source>Тренды</source>
        <translation>Trends</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Показать всю запись</source>
        <translation>Show the whole recording</translation>
    </message>
    <message>
        <source>Следовать за новыми данными</source>
        <translation>Follow the new data</translation>
    </message>
    <message>
        <source>Ряды</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Экспорт…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Сохранить вид как PNG или SVG</source>
        <translation>Save the view as PNG or SVG</translation>
    </message>
    <message>
        <source>Сохранить вид…</source>
        <translation>Save view…</translation>
    </message>
    <message>
        <source>Записать видимый отрезок в файл CSV</source>
        <translation>Write the visible span to a CSV file</translation>
    </message>
    <message>
        <source>События</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>Курсор: нет данных</source>
        <translation>Cursor: no data</translation>
    </message>
    <message>
        <source>нет связи</source>
        <translation>no link</translation>
    </message>
    <message>
        <source>Состояние: %1</source>
        <translation>State: %1</translation>
    </message>
    <message>
        <source>Экспорт графиков</source>
        <translation>Export charts</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png);;Рисунок SVG (*.svg)</source>
        <translation>PNG image (*.png);;SVG drawing (*.svg)</translation>
    </message>
    <message>
        <source>Не удалось записать %1</source>
        <translation>Could not write %1</translation>
    </message>
    <message>
        <source>Сохранить вид</source>
        <translation>Save view</translation>
    </message>
    <message>
        <source>Запись CSV (*.csv)</source>
        <translation>CSV recording (*.csv)</translation>
    </message>
    <message>
        <source>адрес %1</source>
        <translation>address %1</translation>
    </message>
</context>
<context>
    <name>RegisterDump</name>
    <message>
        <source>Aдрес:  Данные</source>
        <translation>Address: Data</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Стр. %1</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>Состояние %1</source>
        <translation>State %1</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1 бод, чётность: %2, стоп-бит: %3</source>
        <translation>%1 baud, parity: %2, stop bits: %3</translation>
    </message>
    <message>
        <source>Аппарат, адрес %1</source>
        <translation>Ballast at address %1</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Напряжение сети</source>
        <translation>Mains voltage</translation>
    </message>
    <message>
        <source>Мощность</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Ток лампы</source>
        <translation>Lamp current</translation>
    </message>
    <message>
        <source>Температура</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Наработка лампы</source>
        <translation>Lamp hours</translation>
    </message>
    <message>
        <source>Наработка аппарата</source>
        <translation>Ballast hours</translation>
    </message>
    <message>
        <source>Число запусков лампы</source>
        <translation>Lamp starts</translation>
    </message>
    <message>
        <source>Максимальная температура</source>
        <translation>Highest temperature</translation>
    </message>
    <message>
        <source>Максимальное напряжение</source>
        <translation>Highest mains voltage</translation>
    </message>
    <message>
        <source>Утечка с кабеля лампы</source>
        <translation>Leakage from the lamp cable</translation>
    </message>
    <message>
        <source>Утечка внутри кабеля лампы</source>
        <translation>Leakage inside the lamp cable</translation>
    </message>
    <message>
        <source>Ошибки</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>Зафиксированные ошибки</source>
        <translation>Captured errors</translation>
    </message>
    <message>
        <source>Аппарат</source>
        <translation>Ballast</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Версия ПО</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Параметры линии</source>
        <translation>Line settings</translation>
    </message>
    <message>
        <source>Аппарат не ответил: показаний нет.</source>
        <translation>The ballast did not answer: no readings.</translation>
    </message>
    <message>
        <source>Показание</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>В начале посещения</source>
        <translation>At the start of the visit</translation>
    </message>
    <message>
        <source>В конце посещения</source>
        <translation>At the end of the visit</translation>
    </message>
    <message>
        <source>Запись посещения</source>
        <translation>Recording of the visit</translation>
    </message>
    <message>
        <source>Сброс наработки лампы (было %1 ч)</source>
        <translation>Lamp hours reset (were %1 h)</translation>
    </message>
    <message>
        <source>Сброс наработки лампы</source>
        <translation>Lamp hours reset</translation>
    </message>
    <message>
        <source>Сброс максимальных отметок</source>
        <translation>Maximum marks reset</translation>
    </message>
    <message>
        <source>Настройки сохранены в аппарате</source>
        <translation>Settings saved in the ballast</translation>
    </message>
    <message>
        <source>Сохранение настроек не удалось</source>
        <translation>Saving the settings failed</translation>
    </message>
    <message>
        <source>Сбросы и сохранения</source>
        <translation>Resets and saves</translation>
    </message>
    <message>
        <source>Во время посещения не было.</source>
        <translation>None during the visit.</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Настройки аппарата</source>
        <translation>Ballast settings</translation>
    </message>
    <message>
        <source>Изменено за посещение: %1 (выделены, «до → после»).</source>
        <translation>Changed during the visit: %1 (highlighted, “before → after”).</translation>
    </message>
    <message>
        <source>За посещение не изменялись.</source>
        <translation>Not changed during the visit.</translation>
    </message>
    <message>
        <source>Группа</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Отчёт о сервисном посещении</source>
        <translation>Service visit report</translation>
    </message>
    <message>
        <source>Компания</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Инженер</source>
        <translation>Engineer</translation>
    </message>
    <message>
        <source>Объект</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Реактор или линия</source>
        <translation>Reactor or line</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Посещение</source>
        <translation>Visit</translation>
    </message>
    <message>
        <source>Замечания</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Сводка по реактору</source>
        <translation>Reactor summary</translation>
    </message>
    <message>
        <source>Аппаратов: %1. С ошибками: %2.</source>
        <translation>Ballasts: %1. With errors: %2.</translation>
    </message>
    <message>
        <source>Ресурс лампы %1 ч выработан: %2 (выделены).</source>
        <translation>Lamp life of %1 h reached: %2 (highlighted).</translation>
    </message>
    <message>
        <source>не отвечает</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>выработан</source>
        <translation>worn out</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Наработка</source>
        <translation>Lamp hours</translation>
    </message>
    <message>
        <source>Ресурс</source>
        <translation>Life</translation>
    </message>
    <message>
        <source>Зафикс.</source>
        <translation>Captured</translation>
    </message>
    <message>
        <source>Отчёт о посещении</source>
        <translation>Visit report</translation>
    </message>
    <message>
        <source>Не удалось создать файл «%1»: %2</source>
        <translation>Cannot create the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Отчёт прерван.</source>
        <translation>Report stopped.</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»: %2</source>
        <translation>Cannot write the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Напряжение сети, В</source>
        <translation>Mains voltage, V</translation>
    </message>
    <message>
        <source>Мощность, Вт</source>
        <translation>Power, W</translation>
    </message>
    <message>
        <source>Ток лампы, А</source>
        <translation>Lamp current, A</translation>
    </message>
    <message>
        <source>Температура, °C</source>
        <translation>Temperature, °C</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>запись настройки</source>
        <translation>setting written</translation>
    </message>
    <message>
        <source>сохранение</source>
        <translation>save</translation>
    </message>
    <message>
        <source>сброс</source>
        <translation>reset</translation>
    </message>
    <message>
        <source>%1 °C</source>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>The highest temperature and when it was seen: &quot;71 °C (12ч : 05м)&quot;.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>ReportWindow</name>
    <message>
        <source>Нет записи посещения: подключитесь к аппарату, и запись начнётся.</source>
        <translation>No recording of the visit: connect to the ballast and the recording begins.</translation>
    </message>
    <message>
        <source>Порт закрыт: подключитесь к линии.</source>
        <translation>The port is closed: connect to the line.</translation>
    </message>
</context>
<context>
    <name>SettingCaptions</name>
    <message>
        <source>Настройки Modbus</source>
        <translation>Modbus settings</translation>
    </message>
    <message>
        <source>Адрес Modbus</source>
        <translation>Modbus address</translation>
    </message>
    <message>
        <source>Бит/с</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Четность</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>Основные параметры лампы</source>
        <translation>Lamp ratings</translation>
    </message>
    <message>
        <source>Номинальная мощность [Вт]</source>
        <translation>Rated power [W]</translation>
    </message>
    <message>
        <source>Параметры запуска после подачи питания</source>
        <translation>Start after power-up</translation>
    </message>
    <message>
        <source>Пауза [с]</source>
        <translation>Delay [s]</translation>
    </message>
    <message>
        <source>Прогрев лампы после поджига</source>
        <translation>Lamp warm-up after ignition</translation>
    </message>
    <message>
        <source>Уровень тока (мощности) [%]</source>
        <translation>Current (power) level [%]</translation>
    </message>
    <message>
        <source>Время прогрева [с]</source>
        <translation>Warm-up time [s]</translation>
    </message>
    <message>
        <source>Калибровка</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Напряж. сети</source>
        <translation>Mains voltage</translation>
    </message>
    <message>
        <source>Мощн. потр.</source>
        <translation>Input power</translation>
    </message>
    <message>
        <source>Предварит.  прогрев электродов</source>
        <translation>Electrode preheating</translation>
    </message>
    <message>
        <source>Режим запуска</source>
        <translation>Start mode</translation>
    </message>
    <message>
        <source>Включение после подачи питания</source>
        <translation>On after power-up</translation>
    </message>
    <message>
        <source>Автовыкл. Таймаут [с]</source>
        <translation>Auto-off timeout [s]</translation>
    </message>
    <message>
        <source>Режим стабилизации</source>
        <translation>Stabilization mode</translation>
    </message>
    <message>
        <source>Номинальный ток [А]</source>
        <translation>Rated current [A]</translation>
    </message>
    <message>
        <source>Ток прогрева [А]</source>
        <translation>Preheating current [A]</translation>
    </message>
    <message>
        <source>Ток лампы</source>
        <translation>Lamp current</translation>
    </message>
    <message>
        <source>Защитные функции</source>
        <translation>Protection</translation>
    </message>
    <message>
        <source>Защита от утечки с кабеля лампы</source>
        <translation>Leakage from the lamp cable</translation>
    </message>
    <message>
        <source>Защита от утечки внутри  кабеля лампы</source>
        <translation>Leakage inside the lamp cable</translation>
    </message>
    <message>
        <source>Прогрев -&gt; Поджиг -&gt; Работа</source>
        <translation>Preheat -&gt; Ignition -&gt; On</translation>
    </message>
    <message>
        <source>Прогрев -&gt; Поджиг -&gt; Выключение</source>
        <translation>Preheat -&gt; Ignition -&gt; Off</translation>
    </message>
    <message>
        <source>Прогрев  -&gt; Выключение</source>
        <translation>Preheat -&gt; Off</translation>
    </message>
    <message>
        <source>Запуск запрещен</source>
        <translation>Start disabled</translation>
    </message>
    <message>
        <source>Мощн.</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Ток</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>обычном режиме</source>
        <translation>normal mode</translation>
    </message>
    <message>
        <source>сервисном режиме</source>
        <translation>service mode</translation>
    </message>
    <message>
        <source>суперсервисном режиме</source>
        <translation>super-service mode</translation>
    </message>
    <message>
        <source>Калибровка напряжения сети</source>
        <translation>Mains voltage calibration</translation>
    </message>
    <message>
        <source>Калибровка потребляемой мощности</source>
        <translation>Input power calibration</translation>
    </message>
    <message>
        <source>Калибровка тока лампы</source>
        <translation>Lamp current calibration</translation>
    </message>
</context>
<context>
    <name>SettingsFileDialogs</name>
    <message>
        <source>Файл не удалось прочитать: %1</source>
        <translation>The file could not be read: %1</translation>
    </message>
    <message>
        <source>Файл слишком велик для файла настроек (%1 байт)</source>
        <translation>The file is too large for a settings file (%1 bytes)</translation>
    </message>
    <message>
        <source>Строка %1, позиция %2: ошибка в записи JSON (%3)</source>
        <translation>Line %1, column %2: JSON error (%3)</translation>
    </message>
    <message>
        <source>Это не файл настроек аппарата</source>
        <translation>This is not a ballast settings file</translation>
    </message>
    <message>
        <source>Файл записан более новой программой (версия формата %1, эта программа читает до %2)</source>
        <translation>The file was written by a newer program (format version %1, this program reads up to %2)</translation>
    </message>
    <message>
        <source>В файле нет ключа %1</source>
        <translation>The file has no key %1</translation>
    </message>
    <message>
        <source>Неизвестный ключ %1</source>
        <translation>Unknown key %1</translation>
    </message>
    <message>
        <source>Ключ %1 указан дважды</source>
        <translation>Key %1 is given twice</translation>
    </message>
    <message>
        <source>Ключ %1: неверный тип значения (нужно: %2)</source>
        <translation>Key %1: wrong type of value (expected: %2)</translation>
    </message>
    <message>
        <source>Ключ %1: недопустимое значение %2 (допустимо: %3)</source>
        <translation>Key %1: value %2 not allowed (allowed: %3)</translation>
    </message>
    <message>
        <source>Ключ %1: номер регистра %2 не соответствует параметру (должен быть %3)</source>
        <translation>Key %1: register number %2 does not match the setting (it must be %3)</translation>
    </message>
    <message>
        <source>Файл сохранен с аппарата «%1», подключен аппарат «%2»</source>
        <translation>The file was saved from ballast “%1”, the ballast connected is “%2”</translation>
    </message>
    <message>
        <source>Файл не прочитан</source>
        <translation>The file was not read</translation>
    </message>
    <message>
        <source>Настройки не прочитаны: аппарат не ответил</source>
        <translation>The settings were not read: the ballast did not answer</translation>
    </message>
    <message>
        <source>Файл не записан: %1</source>
        <translation>The file was not written: %1</translation>
    </message>
    <message>
        <source>Сохранить настройки аппарата</source>
        <translation>Save the ballast settings</translation>
    </message>
    <message>
        <source>Настройки аппарата (*.vexo.json);;Все файлы (*)</source>
        <translation>Ballast settings (*.vexo.json);;All files (*)</translation>
    </message>
    <message>
        <source>Настройки аппарата сохранены в файл %1</source>
        <translation>The ballast settings are saved in %1</translation>
    </message>
    <message>
        <source>Файл настроек</source>
        <translation>Settings file</translation>
    </message>
    <message>
        <source>.

Настройки другого аппарата или более новой программы могут не подойти этому аппарату. Всё равно открыть файл?</source>
        <translation>.

Settings of another ballast or of a newer program may not suit this ballast. Open the file anyway?</translation>
    </message>
</context>
<context>
    <name>SetupRules</name>
    <message>
        <source>Прогрев -&gt; Поджиг -&gt; Работа</source>
        <translation>Preheat -&gt; Ignition -&gt; On</translation>
    </message>
    <message>
        <source>Прогрев -&gt; Поджиг -&gt; Выключение</source>
        <translation>Preheat -&gt; Ignition -&gt; Off</translation>
    </message>
    <message>
        <source>Прогрев  -&gt; Выключение</source>
        <translation>Preheat -&gt; Off</translation>
    </message>
    <message>
        <source>Запуск запрещен</source>
        <translation>Start disabled</translation>
    </message>
</context>
<context>
    <name>Trends</name>
    <message>
        <source>Соединение открыто: %1</source>
        <translation>Connection opened: %1</translation>
    </message>
    <message>
        <source>Соединение закрыто</source>
        <translation>Connection closed</translation>
    </message>
    <message>
        <source>Связь потеряна</source>
        <translation>Link lost</translation>
    </message>
    <message>
        <source>Связь потеряна: %1</source>
        <translation>Link lost: %1</translation>
    </message>
    <message>
        <source>Связь восстановлена</source>
        <translation>Link back</translation>
    </message>
    <message>
        <source>Состояние: %1</source>
        <translation>State: %1</translation>
    </message>
    <message>
        <source>Флаг %1 установлен</source>
        <translation>Flag %1 set</translation>
    </message>
    <message>
        <source>Флаг %1 снят</source>
        <translation>Flag %1 cleared</translation>
    </message>
    <message>
        <source>Захваченный флаг %1 установлен</source>
        <translation>Captured flag %1 set</translation>
    </message>
    <message>
        <source>Захваченный флаг %1 снят</source>
        <translation>Captured flag %1 cleared</translation>
    </message>
    <message>
        <source>Вход в режим суперсервиса</source>
        <translation>Super-service mode entered</translation>
    </message>
    <message>
        <source>Вход в сервисный режим</source>
        <translation>Service mode entered</translation>
    </message>
    <message>
        <source>Выход из сервисного режима</source>
        <translation>Service mode left</translation>
    </message>
    <message>
        <source>Запись %1: %2 → %3</source>
        <translation>Write %1: %2 → %3</translation>
    </message>
    <message>
        <source>Сохранение выполнено</source>
        <translation>Save done</translation>
    </message>
    <message>
        <source>Сохранение не выполнено</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>Напряжение сети, В</source>
        <translation>Mains voltage, V</translation>
    </message>
    <message>
        <source>Напряжение сети</source>
        <translation>Mains voltage</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Мощность, Вт</source>
        <translation>Power, W</translation>
    </message>
    <message>
        <source>Мощность</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Вт</source>
        <translation>W</translation>
    </message>
    <message>
        <source>Ток лампы, А</source>
        <translation>Lamp current, A</translation>
    </message>
    <message>
        <source>Ток лампы</source>
        <translation>Lamp current</translation>
    </message>
    <message>
        <source>А</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Температура, °C</source>
        <translation>Temperature, °C</translation>
    </message>
    <message>
        <source>Температура</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>Частота, кГц</source>
        <translation>Frequency, kHz</translation>
    </message>
    <message>
        <source>Частота (разряд)</source>
        <translation>Frequency (discharge)</translation>
    </message>
    <message>
        <source>кГц</source>
        <translation>kHz</translation>
    </message>
    <message>
        <source>Частота (катоды)</source>
        <translation>Frequency (cathodes)</translation>
    </message>
    <message>
        <source>Уровень, %</source>
        <translation>Level, %</translation>
    </message>
    <message>
        <source>Уровень лампы</source>
        <translation>Lamp level</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Нет данных</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>Состояние %1</source>
        <translation>State %1</translation>
    </message>
    <message>
        <source>Резерв</source>
        <translation>Spare</translation>
    </message>
    <message>
        <source>Запись %1: %2</source>
        <translation>Write %1: %2</translation>
    </message>
    <message>
        <source>вход: нет</source>
        <translation>login: none</translation>
    </message>
    <message>
        <source>вход: сервисный</source>
        <translation>login: service</translation>
    </message>
    <message>
        <source>вход: суперсервисный</source>
        <translation>login: super-service</translation>
    </message>
    <message>
        <source>вход: неверный код</source>
        <translation>login: wrong code</translation>
    </message>
    <message>
        <source>сохранено</source>
        <translation>saved</translation>
    </message>
    <message>
        <source>есть несохранённые изменения</source>
        <translation>unsaved changes</translation>
    </message>
    <message>
        <source>сохранение не удалось</source>
        <translation>save failed</translation>
    </message>
    <message>
        <source>команда: сохранить</source>
        <translation>command: save</translation>
    </message>
    <message>
        <source>команда: сбросить ресурс лампы</source>
        <translation>command: reset lamp operating time</translation>
    </message>
    <message>
        <source>команда: сбросить максимумы</source>
        <translation>command: reset maximum marks</translation>
    </message>
    <message>
        <source>команда: нет</source>
        <translation>command: none</translation>
    </message>
    <message>
        <source>команда: неверный код</source>
        <translation>command: wrong code</translation>
    </message>
    <message>
        <source>наработка лампы, ч</source>
        <translation>lamp operating time, h</translation>
    </message>
    <message>
        <source>наработка лампы, мин</source>
        <translation>lamp operating time, min</translation>
    </message>
    <message>
        <source>максимальная температура, °C</source>
        <translation>maximum temperature, °C</translation>
    </message>
    <message>
        <source>максимальная температура: время, ч</source>
        <translation>maximum temperature: time, h</translation>
    </message>
    <message>
        <source>максимальная температура: время, мин</source>
        <translation>maximum temperature: time, min</translation>
    </message>
    <message>
        <source>максимальное напряжение, В</source>
        <translation>maximum voltage, V</translation>
    </message>
    <message>
        <source>максимальное напряжение: время, ч</source>
        <translation>maximum voltage: time, h</translation>
    </message>
    <message>
        <source>максимальное напряжение: время, мин</source>
        <translation>maximum voltage: time, min</translation>
    </message>
    <message>
        <source>регистр %1</source>
        <translation>register %1</translation>
    </message>
    <message>
        <source>Соединение открыто: %1, адрес %2</source>
        <translation>Connection opened: %1, address %2</translation>
    </message>
    <message>
        <source>Сброшено: %1 (было %2)</source>
        <translation>Cleared: %1 (was %2)</translation>
    </message>
</context>
<context>
    <name>WaitingResets</name>
    <message>
        <source>сброс ресурса лампы ждет ответа аппарата</source>
        <translation>the lamp operating time reset waits for the ballast to answer</translation>
    </message>
    <message>
        <source>сброс меток ждет ответа аппарата</source>
        <translation>the marks reset waits for the ballast to answer</translation>
    </message>
    <message>
        <source>ресурс лампы сброшен в %1</source>
        <translation>lamp operating time reset at %1</translation>
    </message>
    <message>
        <source>метки сброшены в %1</source>
        <translation>marks reset at %1</translation>
    </message>
</context>
</TS>
